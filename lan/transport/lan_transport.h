#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http/http_request.h"

namespace vantrel {

// The real-time channel to a session host. Nothing in this game opens one;
// the transport only sends over it and shuts it down.
class LanSocket {
public:
    virtual ~LanSocket() = default;
    // One UTF-8 text message; false when the send failed.
    virtual bool SendText(std::string_view text) = 0;
    // Closes with the status code and no reason text.
    virtual void Close(uint16_t status) = 0;
};

inline constexpr size_t kLanInboxLimit = 32;
inline constexpr size_t kLanReplyLimit = 67108864;  // bytes of one reply body
// What a parsed reply may cost: arrays and objects nested at most this deep
// (the re-serialising of a reply recurses once per level), and at most this
// many values and keys (each costs far more memory parsed than as text).
inline constexpr int kLanReplyDepthLimit = 64;
inline constexpr size_t kLanReplyValueLimit = size_t{1} << 18;
// The inbox gives way to the newest message by bytes as well as by count.
inline constexpr size_t kLanInboxByteLimit = kLanReplyLimit;
// Requests waiting for a host at once; more are refused with a network error.
inline constexpr int32_t kLanRequestLimit = 4;
inline constexpr const char* kLanUserAgent = "Hollowmere LAN/1";

// The client end of the conversation with a LAN session host. Every request
// runs on a detached thread of its own and posts its reply, or its failure,
// as one compact JSON text into the inbox:
//   {"body":<reply parsed as JSON>,"route":"<route>","type":"http"}
//   {"message":"<failure text>","type":"network_error"}
// A disconnect empties the inbox and makes every request made before it
// worthless: what those requests learn later is dropped.
//
// The state is shared with every request thread and lives until the
// transport and the last of them are gone, so destroying the transport
// never waits for the host. Request, Send and Disconnect belong to the main
// thread; the inbox is safe from any thread.
// The inbox text of a host's reply to `route`. Throws the JSON library's
// parse_error when the body is not strict JSON, out_of_range for a number
// beyond a double, and std::runtime_error "LAN response nested too deeply"
// or "LAN response too large" past the limits above, found while parsing,
// before anything walks the reply.
std::string PackageLanReply(const std::string& route, const std::string& body);

// The inbox text of a failure.
std::string PackageLanNetworkError(const std::string& message);

class LanTransport {
public:
    LanTransport();
    // `timeouts` and `replyLimit` replace the host time-outs and the reply
    // size cap (tests use small ones).
    explicit LanTransport(const HttpTimeouts& timeouts, size_t replyLimit = kLanReplyLimit);
    ~LanTransport();
    LanTransport(const LanTransport&) = delete;
    LanTransport& operator=(const LanTransport&) = delete;

    // Starts a request to `baseUrl` + `route` (joined as they stand) and
    // returns at once. An empty body makes a GET, any other a POST with
    // "Content-Type: application/json". With kLanRequestLimit requests still
    // waiting, posts the network error "Too many LAN requests waiting for the
    // host" instead. Throws std::system_error when no thread can be started.
    void Request(const std::string& baseUrl, const std::string& route, const std::string& body);

    // Sends one text message over the real-time channel when it is open;
    // without one the text is dropped. A failed send posts "Cannot send to
    // host. Reconnect from the pause menu.".
    void Send(const std::string& text);

    // Drops every request in flight, empties the inbox and closes the
    // real-time channel (status 1000).
    void Disconnect();

    // The two ways into the inbox; at most 32 messages of at most
    // kLanInboxByteLimit bytes together are kept, the oldest giving way (the
    // newest stays even when it alone is larger).
    void PushInbox(const std::string& text);
    void PostNetworkError(const std::string& text);

    // Takes every queued message, oldest first. The reader of the inbox;
    // nothing in the game reads it yet.
    std::vector<std::string> TakeInbox();
    // Request threads that have not ended yet.
    int32_t RequestsInFlight() const;

    struct Impl;

private:
    static void RunHttpJob(const std::shared_ptr<Impl>& impl, uint32_t generation, const std::string& baseUrl,
                           const std::string& route, const std::string& body);
    static void PushInboxTo(Impl& impl, const std::string& text);
    // Pushes a reply of a request started in `generation`, unless a
    // disconnect has come since.
    static void PushIfCurrent(Impl& impl, uint32_t generation, const std::string& text);
    static void PostNetworkErrorTo(Impl& impl, const std::string& text);
    static void HttpJobThreadMain(struct HttpJob* job);

    std::shared_ptr<Impl> impl_;
};

// The shared state; members in lock order of use: the inbox mutex guards
// the inbox, the socket mutex the socket. Where both are held the socket
// mutex is taken first.
struct LanTransport::Impl {
    std::mutex inboxMutex;
    std::deque<std::string> inbox;
    size_t inboxBytes = 0;
    std::atomic<uint32_t> generation{0};
    std::unique_ptr<LanSocket> socket;  // null: no channel is open
    std::mutex socketMutex;
    HttpTimeouts timeouts;
    size_t replyLimit = kLanReplyLimit;
    std::atomic<int32_t> requestsInFlight{0};
};

}  // namespace vantrel
