/*
 * Parses the role lines of a town roster from a stream into the caller's map, checking each set
 * name through a callback before storing it.
 */
#include "actors/art/town_roster.h"

#include <sstream>
#include <stdexcept>

namespace vantrel {

void ReadTownRoster(std::istream& in, const std::function<bool(std::string_view)>& known, TownRoster& roster) {
    std::string line;
    while (in && std::getline(in, line)) {
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string role;
        if (!(words >> role)) continue;
        std::vector<std::string>& list = roster[role];
        std::string word;
        while (words >> word) {
            if (!known(word)) throw std::runtime_error("Incomplete town roster appearance: " + word);
            list.push_back(word);
        }
        // Sets from earlier lines count, so a repeated role with no words passes.
        if (list.empty()) throw std::runtime_error("Empty town roster role: " + role);
    }
}

}  // namespace vantrel
