/*
 * Holds the parts of the text writer and reader that need more than a line or two: floating-point
 * numbers, quoted text, flags and words. What Quoted writes, the reader's Quoted turns back into
 * the same characters. The reader's methods move the position only past a complete token, so after
 * a failure it stands at the start of the refused token.
 */
#include "session/records/record_text.h"

namespace vantrel::record_text {

Writer& Writer::Real(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision_);
    text_.append(buffer, result.ptr);
    return *this;
}

Writer& Writer::Quoted(std::string_view text) {
    text_.push_back('"');
    // Copied in runs between the characters that need a backslash.
    size_t start = 0;
    for (size_t at = text.find_first_of("\"\\"); at != std::string_view::npos;
         at = text.find_first_of("\"\\", at + 1)) {
        text_.append(text.substr(start, at - start));
        text_.push_back('\\');
        // Leaves the escaped character to open the next run, while the search resumes one past it
        // so it isn't matched twice.
        start = at;
    }
    text_.append(text.substr(start));
    text_.push_back('"');
    return *this;
}

bool Reader::Flag(bool& value) {
    SkipSpace();
    // The end test must come first, as the later ones read the character. "01" is refused because
    // the token goes on after its first digit.
    if (pos_ == end_ || (*pos_ != '0' && *pos_ != '1') || !AtTokenEnd(pos_ + 1)) return false;
    value = *pos_ == '1';
    ++pos_;
    return true;
}

template <typename F>
bool Reader::ReadFloating(F& value) {
    SkipSpace();
    // Parsed into a local so that a number with trailing characters, such as "1.5x", leaves the
    // caller's value alone.
    F parsed{};
    const auto result = std::from_chars(pos_, end_, parsed, std::chars_format::general);
    if (result.ec != std::errc{} || !AtTokenEnd(result.ptr)) return false;
    value = parsed;
    pos_ = result.ptr;
    return true;
}

bool Reader::Real(float& value) { return ReadFloating(value); }
bool Reader::Real(double& value) { return ReadFloating(value); }

bool Reader::Word(std::string_view& word) {
    SkipSpace();
    const char* start = pos_;
    while (pos_ != end_ && !IsSpace(*pos_)) ++pos_;
    if (pos_ == start) return false;
    // The word points into the reader's source text and is valid only as long as that text.
    word = std::string_view(start, static_cast<size_t>(pos_ - start));
    return true;
}

bool Reader::Quoted(std::string& text) {
    SkipSpace();
    if (pos_ == end_ || *pos_ != '"') return false;
    const char* p = pos_ + 1;
    std::string out;
    while (p != end_ && *p != '"') {
        // Copied in runs up to the next quote or backslash.
        const char* run = p;
        while (p != end_ && *p != '"' && *p != '\\') ++p;
        out.append(run, p);
        if (p != end_ && *p == '\\') {
            ++p;
            if (p == end_) return false;
            // Taken without inspection, so an escaped quote does not end the text and a backslash
            // before n gives a plain n.
            out.push_back(*p);
            ++p;
        }
    }
    if (p == end_ || !AtTokenEnd(p + 1)) return false;
    pos_ = p + 1;
    text = std::move(out);
    return true;
}

}  // namespace vantrel::record_text
