#include "lan/transport/lan_url.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace vantrel {

namespace {

constexpr const char* kInvalidAddress = "Invalid address";
constexpr const char* kUseHttp = "Use an http://host:port address";

// The lead byte gives the sequence length and the top bits of the code point; each continuation
// byte then adds six bits.
bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        uint32_t point = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            point = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            point = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            point = lead & 0x07;
        } else {
            return false;
        }
        // i + extra is the index of the sequence's last byte, so a sequence cut short by the end
        // of the text is refused before it is read.
        if (i + extra >= text.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            point = (point << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and points past U+10FFFF are not UTF-8.
        static constexpr uint32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
        // extra is 1 to 3 here. The bytes C0 80 decode to 0, below the two-byte minimum of 0x80,
        // and are refused.
        if (point < kSmallest[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    // The casts matter because tolower is undefined for negative char values other than EOF.
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

CrackedUrl CrackLanUrl(std::string_view url) {
    if (url.empty() || !IsValidUtf8(url)) throw std::runtime_error(kInvalidAddress);
    CrackedUrl cracked;
    std::string_view rest;
    if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
        cracked.port = 80;
    } else if (StartsWithNoCase(url, "https://")) {
        rest = url.substr(8);
        cracked.secure = true;
        cracked.port = 443;
    } else {
        throw std::runtime_error(kUseHttp);
    }
    // Cut first, so that a '/', '?' or '@' inside the fragment cannot affect the split below.
    const size_t fragment = rest.find('#');
    if (fragment != std::string_view::npos) rest = rest.substr(0, fragment);
    const size_t authorityEnd = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view path = authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
    // User info is refused, but only in the authority: an '@' in the path or query is allowed.
    if (authority.find('@') != std::string_view::npos) throw std::runtime_error(kUseHttp);

    std::string_view host = authority;
    std::string_view port;
    // An IPv6 literal has colons of its own, so its port is looked for only after the closing
    // bracket.
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) throw std::runtime_error(kUseHttp);
        host = authority.substr(0, close + 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') throw std::runtime_error(kUseHttp);
            port = after.substr(1);
        }
    } else if (const size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty()) throw std::runtime_error(kUseHttp);
    for (const char c : host) {
        const auto code = static_cast<unsigned char>(c);
        if (code <= 32 || code == 127) throw std::runtime_error(kUseHttp);
    }
    if (!port.empty()) {
        // Five digits at most keep stoul from overflowing; 99999 passes here and is refused by the
        // range check below.
        if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            throw std::runtime_error(kUseHttp);
        }
        const unsigned long value = std::stoul(std::string(port));
        if (value == 0 || value > 65535) throw std::runtime_error(kUseHttp);
        cracked.port = static_cast<uint16_t>(value);
    }
    cracked.host = std::string(host);
    cracked.path = path.empty() ? std::string("/") : std::string(path);
    // A query written straight after the host gets its slash here, so the path always starts with
    // '/'.
    if (cracked.path.front() == '?') cracked.path.insert(cracked.path.begin(), '/');
    return cracked;
}

std::string JoinCrackedUrl(const CrackedUrl& url) {
    return std::string(url.secure ? "https://" : "http://") + url.host + ":" + std::to_string(url.port) + url.path;
}

}  // namespace vantrel
