#pragma once
// A reader for the plain JSON that job files are made of, several times quicker than the
// full parser on a file of a hundred thousand jobs: objects, lists, strings of UTF-8 text
// and escapes, whole numbers that fit 64 bits, true, false and null. It hands a SAX
// handler the very events the full parser (nlohmann::json::sax_parse) would, in the same
// order and with the same decoded strings, and gives up at the first thing outside that
// set: a control character, bytes that are not UTF-8, an escape the full parser refuses,
// a sign, a fraction or exponent, a number beyond 64 bits, a syntax error. The caller
// then reads the text again from the start with the full parser, which accepts or
// refuses it with its own messages.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace zd7240::cli {

// A handler that takes texts as they stand: KeyText and StringText get a string's text,
// with `inText` true when it is the very bytes of the text (it held no escape: a view as
// good as the text) and false when it was decoded (a view of the reader's buffer, good
// until the next string); NumberText gets a number's digits with its value. The reader
// then copies nothing.
template <class Sax>
concept TakesTexts = requires(Sax& sax, std::string_view text, std::uint64_t value) {
    sax.KeyText(text, true);
    sax.StringText(text, true);
    sax.NumberText(text, value);
};

template <class Sax> class PlainJson {
public:
    // At most `maxDepth` levels of objects and lists; deeper text is given up.
    PlainJson(std::string_view text, Sax& sax, int maxDepth)
        : text_(text), sax_(sax), maxDepth_(maxDepth) {}

    // True when the whole text was read and handed on; false when given up (the handler
    // has then seen part of the events and is to be thrown away). Exceptions of the
    // handler pass through.
    bool Read() {
        SkipSpace();
        if (!Value(0))
            return false;
        SkipSpace();
        return at_ == text_.size();
    }

    // The same for another text, with the same handler and depth; the room of the
    // reader's string is kept from one text to the next.
    bool Read(std::string_view text) {
        text_ = text;
        at_ = 0;
        return Read();
    }

private:
    void SkipSpace() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++at_;
        }
    }

    // Reads a string from its opening quote, its escapes decoded; false when it is not
    // plain. With `view`, a string without escapes is not copied: *view is then its text
    // as written, and `out` is left empty; otherwise *view shows `out`.
    bool String(std::string& out, std::string_view* view = nullptr) {
        const std::size_t start = ++at_;
        std::size_t from = start;
        out.clear();
        // The bytes that need a look: the quote, a backslash, control characters and
        // the bytes of UTF-8 sequences; the rest is stepped over by a table.
        static constexpr std::array<bool, 256> kLook = [] {
            std::array<bool, 256> look{};
            for (std::size_t c = 0; c < look.size(); ++c)
                look[c] = c < 0x20 || c >= 0x80 || c == '"' || c == '\\';
            return look;
        }();
        const char* const data = text_.data();
        const std::size_t size = text_.size();
        while (at_ < size) {
            while (at_ < size && !kLook[static_cast<unsigned char>(data[at_])])
                ++at_;
            if (at_ >= size)
                break;
            const auto c = static_cast<unsigned char>(data[at_]);
            if (c == '"') {
                if (view && from == start && out.empty()) {
                    *view = text_.substr(start, at_ - start);
                } else {
                    out.append(text_.data() + from, at_ - from);
                    if (view)
                        *view = out;
                }
                ++at_;
                return true;
            }
            if (c >= 0x80) {
                const std::size_t length = Utf8Length();
                if (length == 0)
                    return false;
                at_ += length;
                continue;
            }
            if (c == '\\') {
                out.append(text_.data() + from, at_ - from);
                if (!Escape(out))
                    return false;
                from = at_;
                continue;
            }
            return false; // a control character
        }
        return false;
    }

    // Decodes the escape at at_ (its backslash) onto `out` as the full parser does: a
    // \uXXXX as UTF-8, a surrogate pair as one character; false for any escape the
    // parser refuses (a lone surrogate, fewer than four hex digits, another letter).
    bool Escape(std::string& out) {
        if (at_ + 1 >= text_.size())
            return false;
        const char kind = text_[at_ + 1];
        at_ += 2;
        switch (kind) {
        case '"':
        case '\\':
        case '/':
            out += kind;
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        long point = Hex4();
        if (point >= 0xD800 && point <= 0xDBFF) {
            if (text_.substr(at_, 2) != "\\u")
                return false;
            at_ += 2;
            const long low = Hex4();
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            point = 0x10000 + ((point - 0xD800) << 10) + (low - 0xDC00);
        } else if (point < 0 || (point >= 0xDC00 && point <= 0xDFFF)) {
            return false;
        }
        const auto byte = [&out](long value) { out += static_cast<char>(value); };
        if (point < 0x80) {
            byte(point);
        } else if (point < 0x800) {
            byte(0xC0 | (point >> 6));
            byte(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            byte(0xE0 | (point >> 12));
            byte(0x80 | ((point >> 6) & 0x3F));
            byte(0x80 | (point & 0x3F));
        } else {
            byte(0xF0 | (point >> 18));
            byte(0x80 | ((point >> 12) & 0x3F));
            byte(0x80 | ((point >> 6) & 0x3F));
            byte(0x80 | (point & 0x3F));
        }
        return true;
    }

    // Four hex digits at at_, read past; -1 when they are not.
    long Hex4() {
        if (at_ + 4 > text_.size())
            return -1;
        long value = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text_[at_++];
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0)
                return -1;
            value = value * 16 + digit;
        }
        return value;
    }

    // The length of the UTF-8 sequence at at_ as the full parser takes it (RFC 3629: no
    // overlong form, no surrogate, nothing past U+10FFFF); 0 for any other bytes.
    std::size_t Utf8Length() const {
        const auto byte = [this](std::size_t k) -> unsigned {
            return at_ + k < text_.size() ? static_cast<unsigned char>(text_[at_ + k]) : 0u;
        };
        const auto in = [](unsigned b, unsigned low, unsigned high) {
            return b >= low && b <= high;
        };
        const unsigned c = byte(0);
        const bool tail2 = in(byte(2), 0x80, 0xBF);
        const bool tail3 = tail2 && in(byte(3), 0x80, 0xBF);
        if (in(c, 0xC2, 0xDF))
            return in(byte(1), 0x80, 0xBF) ? 2 : 0;
        if (c == 0xE0)
            return in(byte(1), 0xA0, 0xBF) && tail2 ? 3 : 0;
        if (in(c, 0xE1, 0xEC) || in(c, 0xEE, 0xEF))
            return in(byte(1), 0x80, 0xBF) && tail2 ? 3 : 0;
        if (c == 0xED)
            return in(byte(1), 0x80, 0x9F) && tail2 ? 3 : 0;
        if (c == 0xF0)
            return in(byte(1), 0x90, 0xBF) && tail3 ? 4 : 0;
        if (in(c, 0xF1, 0xF3))
            return in(byte(1), 0x80, 0xBF) && tail3 ? 4 : 0;
        if (c == 0xF4)
            return in(byte(1), 0x80, 0x8F) && tail3 ? 4 : 0;
        return 0;
    }

    bool Number() {
        using Unsigned = typename Sax::number_unsigned_t;
        constexpr Unsigned kMax = std::numeric_limits<Unsigned>::max();
        if (text_[at_] == '0' && at_ + 1 < text_.size() && text_[at_ + 1] >= '0' &&
            text_[at_ + 1] <= '9')
            return false; // a leading zero: refused by the full parser
        Unsigned value = 0;
        const std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
            const auto digit = static_cast<Unsigned>(text_[at_] - '0');
            if (value > (kMax - digit) / 10)
                return false; // beyond 64 bits: a floating-point number to the full parser
            value = value * 10 + digit;
            ++at_;
        }
        if (at_ < text_.size() && (text_[at_] == '.' || text_[at_] == 'e' || text_[at_] == 'E'))
            return false;
        if constexpr (TakesTexts<Sax>)
            sax_.NumberText(text_.substr(start, at_ - start), value);
        else
            sax_.number_unsigned(value);
        return true;
    }

    bool Word(std::string_view word) {
        if (text_.substr(at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }

    // Reads the string at at_ and hands it on as a key or a string value; false when it
    // is not plain.
    bool HandOn(bool key) {
        if constexpr (TakesTexts<Sax>) {
            std::string_view text;
            if (!String(value_, &text))
                return false;
            if (key)
                sax_.KeyText(text, value_.empty());
            else
                sax_.StringText(text, value_.empty());
        } else {
            if (!String(value_))
                return false;
            if (key)
                sax_.key(value_);
            else
                sax_.string(value_);
        }
        return true;
    }

    bool Value(int depth) {
        if (at_ >= text_.size())
            return false;
        const char c = text_[at_];
        if (c == '{' || c == '[')
            return depth < maxDepth_ && (c == '{' ? Object(depth + 1) : List(depth + 1));
        if (c == '"')
            return HandOn(false);
        if (c >= '0' && c <= '9')
            return Number();
        if (c == 't' && Word("true")) {
            sax_.boolean(true);
            return true;
        }
        if (c == 'f' && Word("false")) {
            sax_.boolean(false);
            return true;
        }
        if (c == 'n' && Word("null")) {
            sax_.null();
            return true;
        }
        return false;
    }

    bool Object(int depth) {
        ++at_;
        sax_.start_object(static_cast<std::size_t>(-1));
        SkipSpace();
        if (at_ < text_.size() && text_[at_] == '}') {
            ++at_;
            sax_.end_object();
            return true;
        }
        for (;;) {
            if (at_ >= text_.size() || text_[at_] != '"' || !HandOn(true))
                return false;
            SkipSpace();
            if (at_ >= text_.size() || text_[at_] != ':')
                return false;
            ++at_;
            SkipSpace();
            bool closed = false;
            if (!Value(depth) || !Separator('}', closed))
                return false;
            if (closed) {
                sax_.end_object();
                return true;
            }
        }
    }

    bool List(int depth) {
        ++at_;
        sax_.start_array(static_cast<std::size_t>(-1));
        SkipSpace();
        if (at_ < text_.size() && text_[at_] == ']') {
            ++at_;
            sax_.end_array();
            return true;
        }
        for (;;) {
            bool closed = false;
            if (!Value(depth) || !Separator(']', closed))
                return false;
            if (closed) {
                sax_.end_array();
                return true;
            }
        }
    }

    // What follows a member or an element: `close` ends the container (`closed` set), a
    // comma is followed by the next one; anything else is not plain.
    bool Separator(char close, bool& closed) {
        SkipSpace();
        if (at_ >= text_.size() || (text_[at_] != close && text_[at_] != ','))
            return false;
        closed = text_[at_] == close;
        ++at_;
        SkipSpace();
        return true;
    }

    std::string_view text_;
    Sax& sax_;
    int maxDepth_;
    std::size_t at_ = 0;
    std::string value_; // the string or key read last, its room kept for the next
};

} // namespace zd7240::cli
