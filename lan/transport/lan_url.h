#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

// A session host's address taken apart.
struct CrackedUrl {
    std::string host;  // as written; an IPv6 literal keeps its brackets
    std::string path;  // the path with any query text; "/" when none is written
    uint16_t port = 0;  // the written port, else 80 (http) or 443 (https)
    bool secure = false;  // https
};

// Splits an http or https URL. Throws std::runtime_error "Invalid address"
// for an empty or ill-formed UTF-8 text, and "Use an http://host:port
// address" when the text cannot be split or its scheme is neither http nor
// https. A fragment ("#...") is dropped.
CrackedUrl CrackLanUrl(std::string_view url);

// The URL a cracked address stands for, with the port always written.
std::string JoinCrackedUrl(const CrackedUrl& url);

}  // namespace vantrel
