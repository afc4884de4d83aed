/*
 * Runs the LAN transport against a small HTTP host on the loopback address. A request returns to
 * the caller at once and is carried out on a thread of its own, which leaves either an "http"
 * message or a "network_error" in the inbox. The tests wait until no request is in flight and then
 * take the inbox, which empties it. Limits on reply size, nesting, requests in flight and inbox
 * length are each pushed past their edge, and URL splitting is checked without a network.
 */
#include "lan/transport/lan_transport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "lan/transport/lan_url.h"
#include "tests/support/loopback_host.h"

namespace vantrel {
namespace {

using testing::LoopbackHost;
using Clock = std::chrono::steady_clock;
constexpr size_t kSmallReplyLimit = 1u << 20;

// Waits (at most 20 s) until every request thread has ended.
bool WaitForRequests(const LanTransport& transport) {
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (transport.RequestsInFlight() > 0) {
        // Giving up with false lets the caller's check report a stuck request, where an open loop
        // would hang the whole test run.
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The one message a finished request left.
nlohmann::json OnlyMessage(LanTransport& transport) {
    // The wait comes first because the inbox is filled from another thread. It relies on a request
    // leaving its message before it stops counting as in flight.
    EXPECT_TRUE(WaitForRequests(transport));
    const std::vector<std::string> inbox = transport.TakeInbox();
    EXPECT_EQ(inbox.size(), 1u);
    // A missing message becomes a null JSON value, so the test goes on to a failed comparison
    // instead of reading the front of an empty list.
    return inbox.empty() ? nlohmann::json() : nlohmann::json::parse(inbox.front());
}

TEST(LanUrl, CracksHttpAddressesAndRefusesOthers) {
    // The query stays part of the path that is sent, while the fragment after # is dropped.
    const CrackedUrl plain = CrackLanUrl("http://127.0.0.1:47810/api/sessions?x=1#top");
    EXPECT_EQ(plain.host, "127.0.0.1");
    EXPECT_EQ(plain.port, 47810);
    EXPECT_EQ(plain.path, "/api/sessions?x=1");
    EXPECT_FALSE(plain.secure);
    // The scheme is matched without regard to case, an IPv6 host keeps its brackets, a missing
    // port becomes 443 for https, and a missing path becomes "/".
    const CrackedUrl secure = CrackLanUrl("HTTPS://[::1]");
    EXPECT_EQ(secure.host, "[::1]");
    EXPECT_EQ(secure.port, 443);
    EXPECT_EQ(secure.path, "/");
    EXPECT_TRUE(secure.secure);
    // The base address and the route are joined as they stand.
    EXPECT_EQ(CrackLanUrl(std::string("http://host:80/") + "/api/sessions").path, "//api/sessions");

    // Two kinds of refusal: an address that is empty or not valid UTF-8 (a lead byte cut short, an
    // overlong form) is invalid, and one that can be read but has the wrong scheme, no host, a bad
    // port or a user name gets the hint about the form. Port 99999 is above the largest, 65535.
    const struct {
        std::string url;
        const char* message;
    } refused[] = {
        {"", "Invalid address"},
        {"http://host\xC3", "Invalid address"},
        {"http://\xC0\xAF", "Invalid address"},
        {"ftp://127.0.0.1:21", "Use an http://host:port address"},
        {"127.0.0.1:8080", "Use an http://host:port address"},
        {"http://:8080/", "Use an http://host:port address"},
        {"http://host:99999", "Use an http://host:port address"},
        {"http://host:8o", "Use an http://host:port address"},
        {"http://user@host/", "Use an http://host:port address"},
    };
    for (const auto& row : refused) {
        try {
            (void)CrackLanUrl(row.url);
            // Reached only if nothing was thrown; without it an address wrongly accepted would
            // pass unnoticed.
            ADD_FAILURE() << row.url;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), row.message) << row.url;
        }
    }
}

TEST(LanTransport, QueuesRepliesWhateverTheirStatus) {
    LoopbackHost host([](const LoopbackHost::Received& request) {
        LoopbackHost::Reply reply;
        if (request.target == "/api/sessions") {
            reply.body = R"([{"name":"Vantrel: Embermoor","players":1}])";
        } else {
            reply.status = 404;
            reply.body = R"({"error":"no such route"})";
        }
        return reply;
    });
    LanTransport transport;
    // An empty body makes the request a GET, any text makes it a POST, as the recorded methods
    // show further down.
    transport.Request(host.BaseUrl(), "/api/sessions", "");
    EXPECT_EQ(OnlyMessage(transport).dump(),
              R"({"body":[{"name":"Vantrel: Embermoor","players":1}],"route":"/api/sessions","type":"http"})");
    // A 404 still arrives as an "http" message with its JSON body: the status decides nothing, and
    // the route tells the receiver which request was answered.
    transport.Request(host.BaseUrl(), "/api/missing", R"({"a":1})");
    EXPECT_EQ(OnlyMessage(transport).dump(), R"({"body":{"error":"no such route"},"route":"/api/missing","type":"http"})");

    const std::vector<LoopbackHost::Received> seen = host.Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_TRUE(seen[0].body.empty());
    EXPECT_EQ(seen[1].method, "POST");
    EXPECT_EQ(seen[1].body, R"({"a":1})");
    // Both headers are sent with the GET too, though it carries no body.
    for (const LoopbackHost::Received& request : seen) {
        EXPECT_TRUE(request.HasHeader("User-Agent: Hollowmere LAN/1"));
        EXPECT_TRUE(request.HasHeader("Content-Type: application/json"));
    }
}

TEST(LanTransport, FailuresArriveAsNetworkErrors) {
    LoopbackHost host([](const LoopbackHost::Received& request) {
        LoopbackHost::Reply reply;
        if (request.target == "/html") {
            reply.contentType = "text/html";
            reply.body = "<html>\xFF</html>";
        } else if (request.target == "/huge") {
            // 64 KiB more than the cap given to this transport, so the reply has to be cut off
            // while it is being read.
            reply.streamBytes = kSmallReplyLimit + 65536;
        } else if (request.target == "/hangup") {
            reply.closeWithoutReply = true;
        }
        return reply;
    });
    const std::string connectionFailed = "LAN connection failed (Windows ";
    const std::string checkHost = "). Check the host address and service.";
    // The cap works the same at 1 MiB as at the game's 64 MiB, in far less
    // time under the sanitizers.
    LanTransport transport(HttpTimeouts{}, kSmallReplyLimit);

    // A bad address is reported through the inbox like any other failure, so the caller of Request
    // needs no exception handling for it.
    transport.Request("ftp://127.0.0.1:21", "/api/sessions", "");
    EXPECT_EQ(OnlyMessage(transport).dump(), R"({"message":"Use an http://host:port address","type":"network_error"})");

    transport.Request(host.BaseUrl(), "/html", "");
    nlohmann::json html = OnlyMessage(transport);
    EXPECT_EQ(html["type"], "network_error");
    // Only a part of the text is compared, since the rest is the JSON library's own wording.
    EXPECT_NE(html["message"].get<std::string>().find("parse error"), std::string::npos) << html.dump();

    transport.Request(host.BaseUrl(), "/huge", "");
    EXPECT_EQ(OnlyMessage(transport).dump(), R"({"message":"LAN response too large","type":"network_error"})");

    // Two ways to lose a connection: a host that accepts and hangs up without a reply, and a port
    // on which nobody listens. The path is already in the base address, so the route is left
    // empty.
    for (const std::string& base : {host.BaseUrl() + "/hangup", "http://127.0.0.1:" +
                                                                    std::to_string(LoopbackHost::ClosedPort())}) {
        transport.Request(base, "", "");
        const nlohmann::json failed = OnlyMessage(transport);
        EXPECT_EQ(failed["type"], "network_error");
        const std::string message = failed["message"];
        // The error number between the two fixed parts differs with the cause, so the start and
        // the end of the message are checked apart.
        EXPECT_EQ(message.rfind(connectionFailed, 0), 0u) << message;
        EXPECT_NE(message.find(checkHost), std::string::npos) << message;
    }
}

TEST(LanTransport, RepliesThatWouldCostTooMuchParsedAreRefusedWhileRead) {
    // Each of these once cost far more than its bytes: 70,000 levels of
    // arrays overflowed the stack of the request thread as the reply was
    // written back out, and a megabyte of empty objects takes a hundred
    // times its size parsed.
    const std::string deep = std::string(70000, '[') + std::string(70000, ']');
    std::string objects = "[{}";
    while (objects.size() + 4 < kSmallReplyLimit) objects += ",{}";
    // The loop stops at 1,048,572 bytes and the bracket makes 1,048,573, three below the cap. The
    // refusal as too large must therefore come from the cost of the 349,524 parsed objects, not
    // from the byte count.
    objects += "]";
    std::string deepest = std::string(kLanReplyDepthLimit, '[') + std::string(kLanReplyDepthLimit, ']');
    // The handler refers to the three strings, which are declared before the host and so outlive
    // it.
    LoopbackHost host([&](const LoopbackHost::Received& request) {
        LoopbackHost::Reply reply;
        reply.body = request.target == "/deep" ? deep : request.target == "/objects" ? objects : deepest;
        return reply;
    });
    LanTransport transport(HttpTimeouts{}, kSmallReplyLimit);
    transport.Request(host.BaseUrl(), "/deep", "");
    EXPECT_EQ(OnlyMessage(transport).dump(), R"({"message":"LAN response nested too deeply","type":"network_error"})");
    transport.Request(host.BaseUrl(), "/objects", "");
    EXPECT_EQ(OnlyMessage(transport).dump(), R"({"message":"LAN response too large","type":"network_error"})");
    // At the limit a reply is taken as it is.
    transport.Request(host.BaseUrl(), "/deepest", "");
    const nlohmann::json taken = OnlyMessage(transport);
    EXPECT_EQ(taken["type"], "http");
    // Nested empty arrays are written back exactly as they came, so equal text proves that no
    // level was lost.
    EXPECT_EQ(taken["body"].dump(), deepest);
}

TEST(LanTransport, RequestsInFlightAreCapped) {
    LoopbackHost host([](const LoopbackHost::Received&) {
        LoopbackHost::Reply reply;
        // Long enough for the first requests to be still waiting while the loop sends the last
        // ones; with quick replies, places would come free and nothing would be refused.
        reply.delayMs = 500;
        reply.body = "[]";
        return reply;
    });
    LanTransport transport;
    for (int i = 0; i < kLanRequestLimit + 2; ++i) transport.Request(host.BaseUrl(), "/api/sessions", "");
    // Read right after the loop, so a request has to be counted before Request returns. The two
    // refused ones do not count.
    EXPECT_EQ(transport.RequestsInFlight(), kLanRequestLimit);
    ASSERT_TRUE(WaitForRequests(transport));
    int refused = 0;
    int replies = 0;
    for (const std::string& text : transport.TakeInbox()) {
        const nlohmann::json message = nlohmann::json::parse(text);
        if (message["type"] == "http") ++replies;
        if (message == nlohmann::json::parse(
                           R"({"message":"Too many LAN requests waiting for the host","type":"network_error"})"))
            ++refused;
    }
    EXPECT_EQ(replies, kLanRequestLimit);
    EXPECT_EQ(refused, 2);
    // The refused requests were turned away before they reached the host.
    EXPECT_EQ(host.Requests().size(), static_cast<size_t>(kLanRequestLimit));
    // Once they are answered, requests go out again.
    transport.Request(host.BaseUrl(), "/api/sessions", "");
    EXPECT_EQ(OnlyMessage(transport)["type"], "http");
}

TEST(LanTransport, SlowHostTimesOutWithoutHoldingTheCaller) {
    LoopbackHost host([](const LoopbackHost::Received&) {
        LoopbackHost::Reply reply;
        // Five times the receive limit set below, so the timeout has to end the request well
        // before a reply is due.
        reply.delayMs = 5000;
        reply.body = "[]";
        return reply;
    });
    HttpTimeouts timeouts;
    timeouts.receiveMs = 1000;
    timeouts.sendMs = 1000;
    LanTransport transport(timeouts);
    const auto start = Clock::now();
    transport.Request(host.BaseUrl(), "/api/sessions", "");
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_EQ(transport.RequestsInFlight(), 1);
    const nlohmann::json failed = OnlyMessage(transport);
    EXPECT_EQ(failed["type"], "network_error");
    EXPECT_EQ(failed["message"], "LAN connection failed (Windows 28). Check the host address and service.");
    // Under the host's delay of 5000 ms, which shows that the timeout ended the wait and not the
    // reply.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(4500));
}

TEST(LanTransport, DisconnectDropsRepliesStillInFlight) {
    LoopbackHost host([](const LoopbackHost::Received&) {
        LoopbackHost::Reply reply;
        reply.delayMs = 300;
        reply.body = "[]";
        return reply;
    });
    LanTransport transport;
    // Three sources of messages are set up before the disconnect: one already queued, a reply
    // still to come, and an error from a refused address. None of them may show up afterwards.
    transport.PushInbox(R"({"type":"old"})");
    transport.Request(host.BaseUrl(), "/api/sessions", "");
    transport.Request("ftp://nowhere", "", "");
    transport.Disconnect();
    ASSERT_TRUE(WaitForRequests(transport));
    EXPECT_TRUE(transport.TakeInbox().empty());
    // The request itself still reaches the host; only its reply is dropped. The ftp address is not
    // sent anywhere.
    EXPECT_EQ(host.Requests().size(), 1u);
}

TEST(LanTransport, DestroyingTheTransportDoesNotWaitForTheHost) {
    LoopbackHost host([](const LoopbackHost::Received&) {
        LoopbackHost::Reply reply;
        reply.delayMs = 400;
        reply.body = "[]";
        return reply;
    });
    auto transport = std::make_unique<LanTransport>();
    transport->Request(host.BaseUrl(), "/api/sessions", "");
    const auto start = Clock::now();
    transport.reset();
    // The reply is due after 400 ms, so less than 200 shows that the destructor does not join the
    // request thread. That thread must therefore not depend on the transport object still
    // existing.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(200));
    // The host outlives the request thread, which ends on its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
}

TEST(LanTransport, InboxKeepsTheNewestThirtyTwoAndSendWithoutChannelDoesNothing) {
    LanTransport transport;
    for (int i = 0; i < 33; ++i) transport.PushInbox(std::to_string(i));
    // The inbox checks below also cover this call: an error posted by Send would have become the
    // last message and pushed out "1".
    transport.Send(R"({"type":"input"})");
    const std::vector<std::string> inbox = transport.TakeInbox();
    ASSERT_EQ(inbox.size(), 32u);
    // Of the messages 0 to 32 the oldest, "0", makes room for the last.
    EXPECT_EQ(inbox.front(), "1");
    EXPECT_EQ(inbox.back(), "32");
    // By bytes too: three replies of 30 MiB leave the newest two.
    for (char c : {'a', 'b', 'c'}) transport.PushInbox(std::string(30u << 20, c));
    const std::vector<std::string> large = transport.TakeInbox();
    // 90 MiB is over the inbox's limit and 60 MiB is within it, so again just the oldest message
    // goes.
    ASSERT_EQ(large.size(), 2u);
    EXPECT_EQ(large.front().front(), 'b');
    EXPECT_EQ(large.back().front(), 'c');
    transport.PostNetworkError("bad \xFF byte");
    // The byte FF cannot occur in UTF-8 and is replaced by U+FFFD, written EF BF BD, so the
    // message stays valid JSON.
    EXPECT_EQ(transport.TakeInbox().front(), "{\"message\":\"bad \xEF\xBF\xBD byte\",\"type\":\"network_error\"}");
}

}  // namespace
}  // namespace vantrel
