#include "lan/transport/lan_transport.h"

#include <exception>
#include <iterator>
#include <stdexcept>
#include <nlohmann/json.hpp>
#include <system_error>
#include <thread>

#include "lan/transport/lan_url.h"

namespace vantrel {

// What one request thread owns: its share of the state and its copies.
struct HttpJob {
    std::shared_ptr<LanTransport::Impl> impl;
    uint32_t generation = 0;
    std::string baseUrl;
    std::string route;
    std::string body;
};

namespace {

// Texts from the host may carry bytes that are not UTF-8; they are written
// with the replacement character rather than failing the message.
std::string Compact(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string ConnectionFailure(int32_t code) {
    return "LAN connection failed (Windows " + std::to_string(code) + "). Check the host address and service.";
}

// Keeps a message of `text` at the back of the inbox, giving way by count
// and by bytes. The caller holds the inbox lock.
void Append(LanTransport::Impl& impl, const std::string& text) {
    while (!impl.inbox.empty() &&
           (impl.inbox.size() >= kLanInboxLimit || impl.inboxBytes + text.size() > kLanInboxByteLimit)) {
        impl.inboxBytes -= impl.inbox.front().size();
        impl.inbox.pop_front();
    }
    impl.inbox.push_back(text);
    impl.inboxBytes += text.size();
}

}  // namespace

namespace {

// Reads a reply without building it, counting as it goes, and stops at the
// first opening past the depth limit or value past the count limit. The
// parser keeps no stack of its own calls, so any depth is safe to read.
struct ReplyCost {
    using Json = nlohmann::json;
    size_t depth = 0;
    size_t values = 0;

    bool Value() {
        if (++values > kLanReplyValueLimit) throw std::runtime_error("LAN response too large");
        return true;
    }
    bool Open() {
        if (++depth > static_cast<size_t>(kLanReplyDepthLimit)) throw std::runtime_error("LAN response nested too deeply");
        return Value();
    }
    bool Close() {
        --depth;
        return true;
    }
    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(Json::number_integer_t) { return Value(); }
    bool number_unsigned(Json::number_unsigned_t) { return Value(); }
    bool number_float(Json::number_float_t, const Json::string_t&) { return Value(); }
    bool string(Json::string_t&) { return Value(); }
    bool binary(Json::binary_t&) { return Value(); }
    bool start_object(size_t) { return Open(); }
    bool key(Json::string_t&) { return Value(); }
    bool end_object() { return Close(); }
    bool start_array(size_t) { return Open(); }
    bool end_array() { return Close(); }
    // Not JSON: the full parse below says why in the library's words.
    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};

}  // namespace

std::string PackageLanReply(const std::string& route, const std::string& body) {
    // What the reply would cost is known before anything of it is built or
    // walked (writing it back out recurses once per level).
    ReplyCost cost;
    (void)nlohmann::json::sax_parse(body, &cost);
    nlohmann::json reply;
    reply["body"] = nlohmann::json::parse(body);
    reply["route"] = route;
    reply["type"] = "http";
    return Compact(reply);
}

std::string PackageLanNetworkError(const std::string& message) {
    nlohmann::json error;
    error["message"] = message;
    error["type"] = "network_error";
    return Compact(error);
}

LanTransport::LanTransport() : impl_(std::make_shared<Impl>()) {}

LanTransport::LanTransport(const HttpTimeouts& timeouts, size_t replyLimit) : LanTransport() {
    impl_->timeouts = timeouts;
    impl_->replyLimit = replyLimit;
}

LanTransport::~LanTransport() { Disconnect(); }

void LanTransport::Request(const std::string& baseUrl, const std::string& route, const std::string& body) {
    // Only this thread starts requests, so the count cannot pass the limit
    // between the test and the start.
    if (impl_->requestsInFlight.load() >= kLanRequestLimit) {
        PostNetworkErrorTo(*impl_, "Too many LAN requests waiting for the host");
        return;
    }
    auto job = std::make_unique<HttpJob>();
    job->impl = impl_;
    job->generation = impl_->generation.load();
    job->baseUrl = baseUrl;
    job->route = route;
    job->body = body;
    impl_->requestsInFlight.fetch_add(1);
    try {
        std::thread thread(&LanTransport::HttpJobThreadMain, job.get());
        (void)job.release();
        thread.detach();
    } catch (...) {
        impl_->requestsInFlight.fetch_sub(1);
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
}

void LanTransport::HttpJobThreadMain(HttpJob* raw) {
    std::unique_ptr<HttpJob> job(raw);
    std::shared_ptr<Impl> impl = std::move(job->impl);
    try {
        RunHttpJob(impl, job->generation, job->baseUrl, job->route, job->body);
    } catch (...) {
        // Even posting the failure failed (memory ran out): the inbox gets
        // the shortest word there is, if that fits.
        try {
            PushIfCurrent(*impl, job->generation, R"({"message":"LAN request failed","type":"network_error"})");
        } catch (...) {
        }
    }
    job.reset();
    impl->requestsInFlight.fetch_sub(1);
}

void LanTransport::RunHttpJob(const std::shared_ptr<Impl>& impl, uint32_t generation, const std::string& baseUrl,
                              const std::string& route, const std::string& body) {
    try {
        const CrackedUrl url = CrackLanUrl(baseUrl + route);
        HttpRequestSpec spec;
        spec.url = JoinCrackedUrl(url);
        spec.userAgent = kLanUserAgent;
        spec.headers = {"Content-Type: application/json"};
        spec.body = body;
        spec.timeouts = impl->timeouts;
        spec.maxBodyBytes = impl->replyLimit;
        spec.readChunkBytes = 16384;
        HttpResponse response = PerformHttpRequest(spec);
        if (response.failure == HttpFailure::TooLarge) throw std::runtime_error("LAN response too large");
        if (response.failure != HttpFailure::None) throw std::runtime_error(ConnectionFailure(response.code));
        PushIfCurrent(*impl, generation, PackageLanReply(route, response.body));
    } catch (const std::exception& e) {
        PushIfCurrent(*impl, generation, PackageLanNetworkError(e.what()));
    }
}

void LanTransport::PushIfCurrent(Impl& impl, uint32_t generation, const std::string& text) {
    // Tested under the inbox lock, which Disconnect holds while it moves the
    // generation on, so a reply can never slip in after the inbox was emptied.
    std::lock_guard<std::mutex> inboxLock(impl.inboxMutex);
    if (impl.generation.load() != generation) return;
    Append(impl, text);
}

void LanTransport::Send(const std::string& text) {
    std::lock_guard<std::mutex> socketLock(impl_->socketMutex);
    if (!impl_->socket) return;
    if (!impl_->socket->SendText(text)) {
        PostNetworkErrorTo(*impl_, "Cannot send to host. Reconnect from the pause menu.");
    }
}

void LanTransport::Disconnect() {
    {
        std::lock_guard<std::mutex> inboxLock(impl_->inboxMutex);
        impl_->generation.fetch_add(1);
        impl_->inbox.clear();
        impl_->inboxBytes = 0;
    }
    std::lock_guard<std::mutex> socketLock(impl_->socketMutex);
    if (impl_->socket) {
        impl_->socket->Close(1000);
        impl_->socket.reset();
    }
}

void LanTransport::PushInbox(const std::string& text) { PushInboxTo(*impl_, text); }

void LanTransport::PostNetworkError(const std::string& text) { PostNetworkErrorTo(*impl_, text); }

void LanTransport::PushInboxTo(Impl& impl, const std::string& text) {
    std::lock_guard<std::mutex> inboxLock(impl.inboxMutex);
    Append(impl, text);
}

void LanTransport::PostNetworkErrorTo(Impl& impl, const std::string& text) {
    PushInboxTo(impl, PackageLanNetworkError(text));
}

std::vector<std::string> LanTransport::TakeInbox() {
    std::lock_guard<std::mutex> inboxLock(impl_->inboxMutex);
    std::vector<std::string> taken(std::make_move_iterator(impl_->inbox.begin()),
                                   std::make_move_iterator(impl_->inbox.end()));
    impl_->inbox.clear();
    impl_->inboxBytes = 0;
    return taken;
}

int32_t LanTransport::RequestsInFlight() const { return impl_->requestsInFlight.load(); }

}  // namespace vantrel
