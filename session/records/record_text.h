#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel::record_text {

// Appends numbers and words to the text forms that saved games carry. Floats
// are widened to double and written in the shortest of fixed and exponent
// form at `precision` significant digits (as "%.*g" would); integers in
// decimal; flags as 0 or 1.
class Writer {
public:
    explicit Writer(int precision) : precision_(precision) {}

    template <std::integral T>
    Writer& Int(T value) {
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        text_.append(buffer, result.ptr);
        return *this;
    }
    Writer& Flag(bool value) {
        text_.push_back(value ? '1' : '0');
        return *this;
    }
    Writer& Real(double value);
    Writer& Word(std::string_view word) {
        text_.append(word);
        return *this;
    }
    Writer& Space() {
        text_.push_back(' ');
        return *this;
    }
    Writer& Newline() {
        text_.push_back('\n');
        return *this;
    }
    // Between double quotes, each double quote and backslash escaped.
    Writer& Quoted(std::string_view text);

    std::string& Text() { return text_; }

private:
    int precision_;
    std::string text_;
};

// Reads whitespace-separated tokens of a bounded view. Every read skips the
// white space before its token and fails, consuming nothing useful, unless
// the whole token is a value of the requested type. Never reads outside the
// view.
class Reader {
public:
    explicit Reader(std::string_view text) : pos_(text.data()), end_(text.data() + text.size()) {}

    template <std::integral T>
    bool Int(T& value) {
        SkipSpace();
        const auto result = std::from_chars(pos_, end_, value);
        if (result.ec != std::errc{} || !AtTokenEnd(result.ptr)) return false;
        pos_ = result.ptr;
        return true;
    }
    // Only the tokens "0" and "1".
    bool Flag(bool& value);
    bool Real(float& value);
    bool Real(double& value);
    // A run of characters up to the next white space or the end; never empty.
    bool Word(std::string_view& word);
    // A double-quoted text; a backslash takes the next character as it is.
    bool Quoted(std::string& text);
    // Nothing but white space is left.
    bool AtEnd() {
        SkipSpace();
        return pos_ == end_;
    }

private:
    static bool IsSpace(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }
    void SkipSpace() {
        while (pos_ != end_ && IsSpace(*pos_)) ++pos_;
    }
    bool AtTokenEnd(const char* p) const { return p == end_ || IsSpace(*p); }
    template <typename F>
    bool ReadFloating(F& value);

    const char* pos_;
    const char* end_;
};

// A count of at most `limit`.
inline bool ReadCount(Reader& in, size_t limit, size_t& count) {
    uint64_t value = 0;
    if (!in.Int(value) || value > limit) return false;
    count = static_cast<size_t>(value);
    return true;
}

}  // namespace vantrel::record_text
