#pragma once

#include <functional>
#include <istream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// Town roles and the character sets that may dress them, by role.
using TownRoster = std::map<std::string, std::vector<std::string>, std::less<>>;

// Reads town_roster.txt: one role per line followed by its set names, blanks
// between words, '#' starting a comment. Lines of one role add up. Throws
// std::runtime_error "Incomplete town roster appearance: <name>" for a set
// `known` does not accept and "Empty town roster role: <role>" for a role
// with no set.
void ReadTownRoster(std::istream& in, const std::function<bool(std::string_view)>& known, TownRoster& roster);

}  // namespace vantrel
