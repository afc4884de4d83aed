/*
 * Loads the tuning file into TuningRegistry and writes the registry's working values back to it.
 * Each row holds a type, a property and a number, and one bad row rejects the whole file. LoadFile
 * keeps the raw text it read, and SaveToProject compares the file on disk with that text before
 * replacing it, so a load has to come first to set the path. Only values that differ from their
 * defaults are stored. Comment and blank lines survive a save, but they are gathered above the
 * rows. Failures are thrown as std::runtime_error.
 */
#include "core/tuning/tuning_file.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "core/tuning/tuning_registry.h"

namespace vantrel {
namespace {

bool IsRowBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Empty, blank, or first non-blank character "#".
bool IsCommentLine(std::string_view line) {
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == '\r') continue;
        return c == '#';
    }
    return true;
}

// The fields are views into the line, so they last only as long as the text behind it. Runs of
// blanks count as one separator, and blanks at either end yield no empty field.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsRowBlank(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsRowBlank(line[i])) ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// A decimal number: optional sign, digits with an optional fraction (or a
// fraction alone), optional exponent. No hex, "inf" or "nan"; a value outside
// the float range fails. Underflow rounds towards zero like any other value.
bool ParseDecimalFloat(std::string_view text, float& value) {
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Counts digits on both sides of the point, so ".5" and "5." pass while "." and "-" fail.
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        // An exponent mark needs at least one digit after it: "1e" and "1e+" fail here.
        if (digits() == 0) return false;
    }
    // Anything left over fails the number: for "1.5f" the scan stops at 3 of 4 characters.
    if (i != text.size()) return false;
    // strtof needs a terminating null, which a view into the middle of a row does not have.
    const std::string copy(text);
    value = std::strtof(copy.c_str(), nullptr);
    // Overflow comes back from strtof as infinity, so "1e39" is refused here.
    return std::isfinite(value);
}

// Nine significant digits read back as the identical float.
std::string FormatTuningValue(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

const char* WriteFailureMessage(AtomicWriteStep step) {
    switch (step) {
        case AtomicWriteStep::kCreateTemporary:
            return "Cannot create temporary tuning file (check folder access)";
        case AtomicWriteStep::kWriteAndFlush:
            return "Tuning write/flush failed; saved defaults unchanged";
        case AtomicWriteStep::kReplace:
            return "Atomic replace failed; preview remains unsaved";
        case AtomicWriteStep::kInstall:
        case AtomicWriteStep::kNone:
            break;
    }
    return "Cannot install tuning file";
}

}  // namespace

std::string ReadTuningFileText(const std::filesystem::path& path, const FileReader& reader) {
    FileReadResult file = reader(path, kTuningFileByteLimit, OverLimit::kRefuse);
    switch (file.status) {
        case FileReadStatus::kOk:
            return std::move(file.bytes);
        case FileReadStatus::kMissing:
            return {};
        case FileReadStatus::kTooLarge:
            throw std::runtime_error("Tuning file exceeds 1 MiB");
        case FileReadStatus::kNotRegular:
        case FileReadStatus::kUnreadable:
            break;
    }
    throw std::runtime_error("Cannot read tuning file");
}

bool TuningRegistry::LoadFile(const std::filesystem::path& path, std::string& message, const FileReader& reader) {
    const std::string text = ReadTuningFileText(path, reader);

    std::map<std::string, float> values;
    std::set<std::string> seen;
    std::string preserved;
    std::size_t lineNumber = 0;
    std::size_t begin = 0;
    // A final line without "\n" counts; the end of the text after one does not.
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + begin, end - begin);
        begin = end + 1;
        // Comment and blank lines count too, so the number in an error matches the line in an
        // editor.
        ++lineNumber;

        if (IsCommentLine(line)) {
            // The newline is added even if the file's last line had none; otherwise the first
            // saved row would run on into the comment.
            preserved.append(line).append("\n");
            continue;
        }
        const std::vector<std::string_view> fields = SplitFields(line);
        float value = 0.0f;
        const bool readable = fields.size() == 3 && ParseDecimalFloat(fields[2], value);
        std::string key;
        if (readable) key = std::string(fields[0]) + "/" + std::string(fields[1]);
        // The order matters: the fields are used only once there are known to be three, and the
        // key is recorded last. A separate set catches duplicates because a row holding the
        // default never reaches the values map.
        if (!readable || !IsValidValue(fields[0], fields[1], value) || !seen.insert(key).second) {
            throw std::runtime_error("Invalid tuning row " + std::to_string(lineNumber) +
                                     ": expected known type property finite-value");
        }
        // The descriptor cannot be null here, since IsValidValue has already found it.
        if (value != FindDescriptor(fields[1])->defaultValue) values[key] = value;
    }

    // Members change only after every row has passed, so a throw above leaves the registry as it
    // was. A missing file also gets this far, with empty text, which lets a later save create it.
    path_ = path;
    loadedText_ = text;
    preservedText_ = std::move(preserved);
    working_ = std::move(values);
    saved_ = working_;
    message.clear();
    return true;
}

bool TuningRegistry::SaveToProject(std::string& message, const FileReader& reader, const AtomicFileWriter& writer) {
    if (path_.empty()) throw std::runtime_error("No tuning destination configured");
    // A file grown past the limit cannot hold the loaded text: changed too.
    const FileReadResult onDisk = reader(path_, kTuningFileByteLimit, OverLimit::kRefuse);
    const bool unchanged = (onDisk.status == FileReadStatus::kOk && onDisk.bytes == loadedText_) ||
                           (onDisk.status == FileReadStatus::kMissing && loadedText_.empty());
    // Tested before the comparison result is used, so that an unreadable path is not reported as
    // an external change.
    if (onDisk.status == FileReadStatus::kNotRegular || onDisk.status == FileReadStatus::kUnreadable) {
        throw std::runtime_error("Cannot read tuning file");
    }
    if (!unchanged) {
        throw std::runtime_error("Project file changed externally. Restart before saving; preview retained.");
    }

    // Even a single blank line counts as preserved text and keeps the header out. The rows follow
    // in the map's key order, not in the order they had in the file.
    std::string text = preservedText_.empty() ? std::string(kTuningFileHeader) + "\n" : preservedText_;
    for (const auto& [key, value] : working_) {
        // Keys are always built as type + "/" + property.
        const std::size_t slash = key.find('/');
        const std::string_view type(key.data(), slash);
        const std::string_view property(key.data() + slash + 1, key.size() - slash - 1);
        if (!IsValidValue(type, property, value)) {
            throw std::runtime_error("Invalid preview property");
        }
        text.append(type).append(" ").append(property).append(" ").append(FormatTuningValue(value)).append("\n");
    }
    // A larger file would be refused by the next load, so it is stopped before anything is
    // written.
    if (text.size() > kTuningFileByteLimit) throw std::runtime_error("Tuning payload too large");

    const AtomicWriteResult result = writer(path_, text);
    if (!result.ok()) throw std::runtime_error(WriteFailureMessage(result.failedStep));

    // Reached only after a successful write; on failure the changes stay pending. loadedText_ must
    // take the new text, or the next save would mistake this one for an external change.
    saved_ = working_;
    loadedText_ = std::move(text);
    message = "Saved to project: " + path_.string();
    return true;
}

}  // namespace vantrel
