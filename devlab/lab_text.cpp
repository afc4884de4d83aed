/*
 * Text helpers behind the Lab's widgets: case folding for searches, number formatting and parsing
 * for the value editor, and line breaking for wrapped text. They share no state, and each returns
 * a fresh result.
 */
#include "devlab/lab_text.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace vantrel::Lab {

std::string LowercaseCopy(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char comes first because tolower is undefined for negative values,
    // which a plain char can hold.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string FormatValue(float value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.3g", static_cast<double>(value));
    return buffer;
}

std::optional<float> ParseTypedNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const float value = std::strtof(begin, &end);
    if (end == begin || errno == ERANGE || *end != '\0') return std::nullopt;
    return value;
}

std::vector<std::string> WrapAtSpaces(std::string_view text, size_t perLine) {
    std::vector<std::string> lines;
    if (perLine == 0) return lines;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ') ++at;
        if (at == text.size()) break;
        if (text.size() - at <= perLine) {
            lines.emplace_back(text.substr(at));
            break;
        }
        // The last space within the line plus the one just after it: a
        // word that ends exactly at the line's end still fits.
        const size_t space = text.substr(at, perLine + 1).rfind(' ');
        if (space == std::string_view::npos || space == 0) {
            lines.emplace_back(text.substr(at, perLine));
            at += perLine;
        } else {
            // With "ab cd ef" and perLine 5, the last space is at 5: the line is "ab cd" and the
            // next starts at "ef".
            std::string_view line = text.substr(at, space);
            while (line.back() == ' ') line.remove_suffix(1);  // a run of spaces at the break
            lines.emplace_back(line);
            at += space + 1;
        }
    }
    return lines;
}

}  // namespace vantrel::Lab
