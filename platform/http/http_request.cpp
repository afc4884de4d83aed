/*
 * Performs one blocking HTTP exchange with libcurl. PerformHttpRequest sets up a fresh handle from
 * the spec, AppendBody collects the reply straight into the response while enforcing the size
 * limit, and the outcome is then sorted into too large, transport failure or a reply. The HTTP
 * status does not decide failure: a 404 or an unfollowed redirect comes back as an ordinary
 * response.
 */
#include "platform/http/http_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace vantrel {

namespace {

void InitialiseCurlOnce() {
    static std::once_flag once;
    // call_once makes concurrent first requests wait until the global setup has finished.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct BodySink {
    std::string* body = nullptr;
    size_t limit = 0;
    bool tooLarge = false;
};

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    auto& sink = *static_cast<BodySink*>(user);
    const size_t bytes = size * count;
    // A body of exactly the limit passes: with a limit of 10 and 8 bytes held, 2 more fit and 3
    // abort.
    if (sink.body->size() + bytes > sink.limit) {
        sink.tooLarge = true;
        return 0;  // aborts the transfer
    }
    sink.body->append(data, bytes);
    return bytes;
}

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

HttpResponse PerformHttpRequest(const HttpRequestSpec& spec) {
    InitialiseCurlOnce();
    HttpResponse response;
    std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
    if (!handle) {
        response.failure = HttpFailure::Transport;
        response.code = CURLE_FAILED_INIT;
        response.detail = curl_easy_strerror(CURLE_FAILED_INIT);
        return response;
    }
    CURL* curl = handle.get();
    std::unique_ptr<curl_slist, HeaderListDeleter> headers;
    for (const std::string& line : spec.headers) {
        // On failure the old list stays valid and owned. On success the returned head may be the
        // pointer already held, so it is released first; a plain reset would free the list it is
        // about to keep.
        curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
        if (grown == nullptr) break;
        (void)headers.release();
        headers.reset(grown);
    }
    // The sink points into response, which must stay in place during the transfer.
    BodySink sink{&response.body, spec.maxBodyBytes, false};
    char errorText[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, spec.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, spec.userAgent.c_str());
    curl_easy_setopt(curl, CURLOPT_PROXY, "");  // no proxy, whatever the environment says
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(spec.timeouts.resolveMs + spec.timeouts.connectMs));
    // A stall of the transfer: fewer than one byte a second for the whole
    // receive limit (the send of a request body is far shorter).
    const int64_t stallMs = std::max(spec.timeouts.sendMs, spec.timeouts.receiveMs);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Whole seconds, rounded up: 1500 ms becomes 2. The minimum is 1 because libcurl takes 0 as no
    // stall check.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::max<int64_t>(1, (stallMs + 999) / 1000)));
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, static_cast<long>(spec.readChunkBytes));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    if (!spec.body.empty()) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl does not copy this buffer, so spec.body must stay unchanged until the transfer
        // ends. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, spec.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(spec.body.size()));
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);

    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int32_t>(status);
    // Tested before result, since the abort from AppendBody also surfaces as a curl error and
    // would be reported as Transport.
    if (sink.tooLarge) {
        response.failure = HttpFailure::TooLarge;
        response.body.clear();
        return response;
    }
    if (result != CURLE_OK) {
        response.failure = HttpFailure::Transport;
        response.code = static_cast<int32_t>(result);
        // libcurl may leave the buffer empty, in which case the generic text for the code is used.
        response.detail = errorText[0] != '\0' ? errorText : curl_easy_strerror(result);
        response.body.clear();
    }
    return response;
}

}  // namespace vantrel
