/*
 * Answers HTTP requests from inside the test process, with replies chosen by a handler the test
 * supplies. The constructor binds a free port and starts the accepting thread, which gives each
 * connection its own thread; that thread reads one request, stores it, asks the handler and writes
 * the reply before the connection is closed. The handler therefore runs on connection threads,
 * possibly several at once, and what it captures must outlive the host and bear that. Waiting
 * loops watch one stop flag, which the destructor sets before it joins the threads.
 */
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace vantrel::testing {

// A small HTTP host on 127.0.0.1 for the LAN tests: one thread accepts, one
// thread serves each connection, every wait is bounded and the destructor
// stops and joins them all. Nothing leaves the machine.
class LoopbackHost {
public:
    struct Received {
        std::string method;
        std::string target;
        std::vector<std::string> headers;  // "Name: value" as sent
        std::string body;
        // Compares the whole line, letter case included, with the line as it was sent.
        bool HasHeader(const std::string& line) const;
    };
    struct Reply {
        int status = 200;
        std::string contentType = "application/json";
        std::string body;
        int delayMs = 0;                 // before the reply starts
        uint64_t streamBytes = 0;        // instead of `body`: this many bytes of '[' streamed
        bool closeWithoutReply = false;  // hang up after reading the request
    };
    using Handler = std::function<Reply(const Received&)>;

    explicit LoopbackHost(Handler handler);
    ~LoopbackHost();
    LoopbackHost(const LoopbackHost&) = delete;
    LoopbackHost& operator=(const LoopbackHost&) = delete;

    uint16_t Port() const { return port_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<Received> Requests() const;

    // A port on 127.0.0.1 where nothing listens (bound, then released).
    static uint16_t ClosedPort();

private:
    void AcceptLoop();
    void Serve(int fd);
    bool Pause(int ms) const;  // false once stopping

    Handler handler_;
    int listenFd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    // Guards requests_ alone. workers_ needs no lock: the accepting thread fills it, and the
    // destructor reads it only after joining that thread.
    mutable std::mutex mutex_;
    std::vector<Received> requests_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};






namespace loopback_detail {

// The longest single wait for a socket, and so roughly how late a waiting thread notices the stop
// flag.
inline constexpr int kPollMs = 20;

// Returns a bound socket that the caller must close, and puts its port into `port`. It does not
// listen yet, so a connection is refused until listen is called.
inline int BindLoopback(uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, so tests running side by side do not collide;
    // getsockname below reads back which it was.
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("bind failed");
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

inline bool SendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a peer that hung
        // up into an error return; otherwise SIGPIPE could end the whole test process.
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

inline std::string StatusText(int status) {
    switch (status) {
        case 200: return "OK";
        // The other codes share a placeholder text; the number before it carries the meaning.
        case 404: return "Not Found";
        default: return "Status";
    }
}

}  // namespace loopback_detail

inline bool LoopbackHost::Received::HasHeader(const std::string& line) const {
    return std::find(headers.begin(), headers.end(), line) != headers.end();
}

inline LoopbackHost::LoopbackHost(Handler handler) : handler_(std::move(handler)) {
    listenFd_ = loopback_detail::BindLoopback(port_);
    // The destructor does not run when a constructor throws, so the socket is closed here by hand.
    if (::listen(listenFd_, 16) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("listen failed");
    }
    // Started last, when handler, socket and port are all set, because the thread uses them at
    // once.
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

inline LoopbackHost::~LoopbackHost() {
    stopping_ = true;
    // The accepting thread goes first: after that no new worker can appear while the list is
    // walked. The listening socket is closed once nobody polls it.
    acceptor_.join();
    for (std::thread& worker : workers_) worker.join();
    ::close(listenFd_);
}

inline uint16_t LoopbackHost::ClosedPort() {
    uint16_t port = 0;
    ::close(loopback_detail::BindLoopback(port));
    return port;
}

inline std::vector<LoopbackHost::Received> LoopbackHost::Requests() const {
    // Returns a copy taken under the lock, as connection threads may append at the same time.
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

// Sleeps in slices of 5 ms, so that a long delay does not hold up the destructor.
inline bool LoopbackHost::Pause(int ms) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (stopping_) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !stopping_;
}

inline void LoopbackHost::AcceptLoop() {
    while (!stopping_) {
        pollfd waiting{listenFd_, POLLIN, 0};
        // A timeout and an error both lead back to the check of the stop flag.
        if (::poll(&waiting, 1, loopback_detail::kPollMs) <= 0) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // The thread owns the connection: Serve can return from many places, and the socket is
        // closed here after each of them.
        workers_.emplace_back([this, fd] {
            Serve(fd);
            ::close(fd);
        });
    }
}

inline void LoopbackHost::Serve(int fd) {
    std::string data;
    size_t headerEnd = std::string::npos;
    size_t bodyLength = 0;
    // Reads the request head, then the body its Content-Length announces.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!stopping_ && std::chrono::steady_clock::now() < deadline) {
        // The 4 is the blank line's "\r\n\r\n": a head of 100 bytes with a body of 20 is complete
        // at 124 bytes.
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + bodyLength) break;
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, loopback_detail::kPollMs) <= 0) continue;
        char buffer[4096];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) return;
        data.append(buffer, static_cast<size_t>(got));
        // Searches all the data so far, since the blank line may be split between two reads. Once
        // it is found, the first test keeps this block from running again.
        if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
            std::string head = data.substr(0, headerEnd);
            // Header names may come in any letter case. Only this copy is lowered; the stored
            // headers keep theirs.
            std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
            const size_t at = head.find("content-length:");
            // 15 is the length of "content-length:"; stoul skips the space after it and stops at
            // the line's end.
            if (at != std::string::npos) bodyLength = std::stoul(head.substr(at + 15));
        }
    }
    // The peer sent no full head before the deadline or the stop: nothing is stored and no reply
    // goes out.
    if (headerEnd == std::string::npos) return;
    Received received;
    size_t lineStart = 0;
    bool first = true;
    while (lineStart < headerEnd) {
        size_t lineEnd = data.find("\r\n", lineStart);
        // The last header line ends where the blank line begins, and the next start then lies past
        // headerEnd, which ends the loop.
        if (lineEnd == std::string::npos || lineEnd > headerEnd) lineEnd = headerEnd;
        const std::string line = data.substr(lineStart, lineEnd - lineStart);
        if (first) {
            const size_t space = line.find(' ');
            received.method = line.substr(0, space);
            // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so this takes 6 - 3 - 1 = 2
            // characters from 4: "/a".
            received.target = line.substr(space + 1, line.rfind(' ') - space - 1);
            first = false;
        } else {
            received.headers.push_back(line);
        }
        lineStart = lineEnd + 2;
    }
    received.body = data.substr(headerEnd + 4, bodyLength);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Stored before the handler runs, so a test that has its reply, or was hung up on, finds
        // the request in Requests().
        requests_.push_back(received);
    }
    // Called without the lock: a slow handler does not block other connections, and it may itself
    // call Requests().
    const Reply reply = handler_(received);
    if (reply.closeWithoutReply) return;
    if (reply.delayMs > 0 && !Pause(reply.delayMs)) return;
    const uint64_t length = reply.streamBytes > 0 ? reply.streamBytes : reply.body.size();
    // One request per connection: the header announces the close that follows when Serve returns.
    const std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + loopback_detail::StatusText(reply.status) +
                             "\r\nContent-Type: " + reply.contentType + "\r\nContent-Length: " +
                             std::to_string(length) + "\r\nConnection: close\r\n\r\n";
    if (!loopback_detail::SendAll(fd, head.data(), head.size())) return;
    if (reply.streamBytes == 0) {
        loopback_detail::SendAll(fd, reply.body.data(), reply.body.size());
        return;
    }
    const std::string chunk(65536, '[');
    // One chunk is sent again and again, so a huge reply needs little memory: 100000 bytes go out
    // as 65536 and 34464. The stop flag is checked before each piece.
    for (uint64_t sent = 0; sent < reply.streamBytes && !stopping_;) {
        const size_t piece = static_cast<size_t>(std::min<uint64_t>(chunk.size(), reply.streamBytes - sent));
        if (!loopback_detail::SendAll(fd, chunk.data(), piece)) return;
        sent += piece;
    }
}

}  // namespace vantrel::testing
