/*
 * Turns the text of a GIMP palette into a list of colours and finds the entry nearest to a given
 * colour. Loading reads the file and passes its bytes to the parser, which walks them line by
 * line: header first, then colour entries. Each entry goes both into the ordered list and into a
 * sorted set, and the set supplies the distinct count and the border colour once all lines are
 * read.
 */
#include "render/presentation/master_palette.h"

#include <limits>
#include <set>
#include <stdexcept>
#include <tuple>

#include "platform/fs/read_file.h"

namespace vantrel {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsStreamSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Reads one decimal integer as a stream extraction would: leading white space,
// an optional sign, at least one digit. False on no digits or overflow.
bool ReadInteger(std::string_view line, size_t& at, long& value) {
    while (at < line.size() && IsStreamSpace(line[at])) ++at;
    bool negative = false;
    if (at < line.size() && (line[at] == '+' || line[at] == '-')) {
        negative = line[at] == '-';
        ++at;
    }
    const size_t first = at;
    long result = 0;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9') {
        // Tested before the multiplication, so that result * 10 plus any digit up to 9 still fits
        // in a long.
        if (result > (std::numeric_limits<long>::max() - 9) / 10) return false;
        result = result * 10 + (line[at] - '0');
        ++at;
    }
    // No digit was consumed, as with a lone sign or a letter.
    if (at == first) return false;
    value = negative ? -result : result;
    return true;
}

}  // namespace

MasterPalette ParseGimpPalette(std::string_view bytes, const std::string& path) {
    MasterPalette palette;
    std::set<std::tuple<uint8_t, uint8_t, uint8_t>> distinct;
    bool headerSeen = false;
    size_t lineNumber = 0;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        // For a last line without a line feed this steps past the end of the bytes, which ends the
        // loop.
        start = end + 1;
        // Blank and comment lines count too, so the number in an error message matches the file.
        ++lineNumber;

        // A UTF-8 byte order mark left in place would make the header comparison fail.
        if (lineNumber == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
        while (!line.empty() && (IsBlank(line.front()) || line.front() == '\r')) line.remove_prefix(1);
        if (line.empty() || line.front() == '#') continue;

        if (!headerSeen) {
            std::string_view trimmed = line;
            while (!trimmed.empty() && (IsBlank(trimmed.back()) || trimmed.back() == '\r')) trimmed.remove_suffix(1);
            if (trimmed != "GIMP Palette") throw std::runtime_error("Missing GIMP Palette header: " + path);
            headerSeen = true;
            continue;
        }
        if (line.starts_with("Name:") || line.starts_with("Columns:")) continue;

        long values[3] = {0, 0, 0};
        size_t at = 0;
        bool ok = true;
        for (long& value : values) {
            // After the first failure the short circuit skips the remaining reads, and ok stays
            // false.
            ok = ok && ReadInteger(line, at, value) && value >= 0 && value <= 255;
        }
        // The third number must end cleanly: "255 0 0 red" passes, "255 0 0red" is malformed.
        ok = ok && (at == line.size() || IsBlank(line[at]) || line[at] == '\r');
        if (!ok) {
            throw std::runtime_error("Malformed GPL RGB entry " + path + ":" + std::to_string(lineNumber));
        }
        std::string_view name = line.substr(at);
        while (!name.empty() && IsBlank(name.front())) name.remove_prefix(1);
        PaletteEntry entry{static_cast<uint8_t>(values[0]), static_cast<uint8_t>(values[1]),
                           static_cast<uint8_t>(values[2]), std::string(name)};
        distinct.emplace(entry.red, entry.green, entry.blue);
        palette.entries.push_back(std::move(entry));
    }
    // An empty file, or one of only blank lines and comments, ends here as well, because the
    // header is tested only on a line with content.
    if (!headerSeen || palette.entries.empty()) {
        throw std::runtime_error("Master palette contains no colours: " + path);
    }

    palette.distinctCount = distinct.size();
    uint32_t best = std::numeric_limits<uint32_t>::max();
    for (const auto& [r, g, b] : distinct) {  // ordered by red, green, blue: first wins ties
        const uint32_t sum = uint32_t{r} * r + uint32_t{g} * g + uint32_t{b} * b;
        if (sum < best) {
            best = sum;
            palette.border = {r, g, b};
        }
    }
    return palette;
}

MasterPalette LoadGimpPalette(const std::filesystem::path& path) {
    const FileReadResult file = ReadRegularFile(path, kPaletteFileByteLimit);
    if (file.status != FileReadStatus::kOk) {
        throw std::runtime_error("Cannot load master GPL palette: " + path.string());
    }
    return ParseGimpPalette(file.bytes, path.string());
}

// The strict comparison keeps the first of equally near entries. An empty palette also gives 0,
// which is then no valid index. The largest distance, 3 * 255 * 255 = 195075, fits an int easily.
size_t NearestPaletteIndex(const MasterPalette& palette, uint8_t red, uint8_t green, uint8_t blue) {
    size_t chosen = 0;
    int best = std::numeric_limits<int>::max();
    for (size_t i = 0; i < palette.entries.size(); ++i) {
        const PaletteEntry& e = palette.entries[i];
        const int dr = int{red} - e.red;
        const int dg = int{green} - e.green;
        const int db = int{blue} - e.blue;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < best) {
            best = distance;
            chosen = i;
        }
    }
    return chosen;
}

}  // namespace vantrel
