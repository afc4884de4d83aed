#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vantrel {

// Limits of one request, in milliseconds. Name resolution and connecting
// share one clock in libcurl, so the two are added; the send and receive
// limits are stall limits: the transfer fails when no byte moves in that
// direction for that long.
struct HttpTimeouts {
    int64_t resolveMs = 5000;
    int64_t connectMs = 5000;
    int64_t sendMs = 30000;
    int64_t receiveMs = 600000;
};

// One HTTP request. An empty body makes a GET, any other a POST carrying it.
struct HttpRequestSpec {
    std::string url;  // http:// or https:// only
    std::string userAgent;
    std::vector<std::string> headers;  // "Name: value" lines, sent as given
    std::string body;
    HttpTimeouts timeouts;
    size_t maxBodyBytes = 64u * 1024u * 1024u;  // a longer reply body is refused
    size_t readChunkBytes = 16384;
};

enum class HttpFailure : int32_t {
    None = 0,
    Transport = 1,  // resolve, connect, send, receive or a time-out; `code` says which
    TooLarge = 2,   // the reply body passed maxBodyBytes
};

// What came back: the reply body whatever the status code, or a failure.
struct HttpResponse {
    HttpFailure failure = HttpFailure::None;
    int32_t code = 0;     // the transport's own error number on a Transport failure
    int32_t status = 0;   // the HTTP status, when a reply arrived
    std::string body;
    std::string detail;  // the transport's text for the failure
};

// Runs the request on the calling thread and blocks until it ends. Uses no
// proxy and follows no redirect. Thread-safe: every call has its own handle.
HttpResponse PerformHttpRequest(const HttpRequestSpec& spec);

}  // namespace vantrel
