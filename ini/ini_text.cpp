/*
 * Provides the byte-level text rules that loading, saving and lookup share. Character scans go
 * forward from the start and step by CharLength, because a double-byte trail byte can look like a
 * lead byte or a punctuation mark. Trimming returns views into the caller's text, which must
 * outlive them; only escaping and unescaping build new strings. EscapeValue and UnescapeValue are
 * a pair: what the first writes, the second turns back.
 */
#include "ini/ini_text.h"

#include <cstdio>

#include "ini/inifile.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace lt::ini {

bool IsLeadByte(unsigned char c) {
#ifdef _WIN32
    return IsDBCSLeadByte(c) != 0;
#else
    (void)c;
    return false;
#endif
}

size_t CharLength(std::string_view text, size_t pos) {
    // A lead byte at the very end counts as 1, so stepping does not pass the end; `pos` must
    // itself be a character boundary.
    if (pos + 1 < text.size() && IsLeadByte(static_cast<unsigned char>(text[pos]))) return 2;
    return 1;
}

// With a double-byte character in front, limit 1 gives 0, so a caller that cuts in a loop must
// handle a cut of no bytes, as AppendItem does.
size_t CharBoundaryAtMost(std::string_view text, size_t limit) {
    if (limit >= text.size()) return text.size();
    size_t pos = 0;
    while (pos < limit) {
        size_t next = pos + CharLength(text, pos);
        if (next > limit) break;
        pos = next;
    }
    return pos;
}

size_t FindChar(std::string_view text, char c) {
    for (size_t pos = 0; pos < text.size(); pos += CharLength(text, pos)) {
        if (text[pos] == c) return pos;
    }
    return std::string_view::npos;
}

// The search cannot start from the end: seen backwards, a trail byte equal to `c` cannot be told
// from the character itself.
size_t FindLastChar(std::string_view text, char c) {
    size_t found = std::string_view::npos;
    for (size_t pos = 0; pos < text.size(); pos += CharLength(text, pos)) {
        if (text[pos] == c) found = pos;
    }
    return found;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Trail bytes are never blanks, so trimming needs no character scan.
std::string_view TrimLeft(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) ++start;
    return text.substr(start);
}

std::string_view TrimRight(std::string_view text) {
    size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1])) --end;
    return text.substr(0, end);
}

std::string_view Trim(std::string_view text) {
    return TrimRight(TrimLeft(text));
}

std::string_view TrimAndCut(std::string_view text, size_t limit) {
    text = Trim(text);
    // Trimmed again because the cut can end after a blank: "ab cd" cut to 3 is "ab ", which
    // becomes "ab".
    return TrimRight(text.substr(0, CharBoundaryAtMost(text, limit)));
}

namespace {

char FoldCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool NamesMatch(std::string_view a, std::string_view b) {
    a = Trim(a);
    b = Trim(b);
    // Equal sizes let one position serve both names in the loop.
    if (a.size() != b.size()) return false;
    for (size_t pos = 0; pos < a.size();) {
        size_t length = CharLength(a, pos);
        if (length == 2) {
            // A double-byte character compares as it stands: its trail byte is no letter.
            if (a.substr(pos, 2) != b.substr(pos, 2)) return false;
        } else if (FoldCase(a[pos]) != FoldCase(b[pos])) {
            return false;
        }
        pos += length;
    }
    return true;
}

std::string EscapeValue(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (size_t pos = 0; pos < raw.size();) {
        // Copied whole: a trail byte with the value of a backslash must not be doubled.
        if (CharLength(raw, pos) == 2) {
            out.append(raw.substr(pos, 2));
            pos += 2;
            continue;
        }
        // As a signed char, a byte from 0x80 up would be negative and pass the test for control
        // characters below.
        unsigned char c = static_cast<unsigned char>(raw[pos++]);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                // Control bytes go out as two hex digits, byte 1 as \x01; a raw NUL would end the
                // line on loading.
                if (c < 0x20 || c == 0x7F) {
                    char code[8];
                    std::snprintf(code, sizeof code, "\\x%02x", c);
                    out += code;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}

// A "\x" without two hex digits gives "x" like any other escaped character; a backslash
// at the very end is kept, so no byte of the stored value is lost.
std::string UnescapeValue(std::string_view escaped) {
    std::string out;
    out.reserve(escaped.size());
    for (size_t pos = 0; pos < escaped.size();) {
        size_t length = CharLength(escaped, pos);
        if (length == 2 || escaped[pos] != '\\' || pos + 1 == escaped.size()) {
            out.append(escaped.substr(pos, length));
            pos += length;
            continue;
        }
        char next = escaped[pos + 1];
        if (next == 'r') {
            out += '\r';
        } else if (next == 't') {
            out += '\t';
        } else if (next == 'n') {
            out += '\n';
        } else if (next == 'x' && pos + 3 < escaped.size() && HexDigit(escaped[pos + 2]) >= 0 &&
                   HexDigit(escaped[pos + 3]) >= 0) {
            // "\x41" gives 4 * 16 + 1 = 65, the letter A; exactly two digits are taken, as
            // EscapeValue writes them.
            out += static_cast<char>(HexDigit(escaped[pos + 2]) * 16 + HexDigit(escaped[pos + 3]));
            pos += 4;
            continue;
        } else {
            // The backslash goes and the character stays, which also undoes \" and \\; a
            // double-byte character is taken whole.
            size_t nextLength = CharLength(escaped, pos + 1);
            out.append(escaped.substr(pos + 1, nextLength));
            pos += 1 + nextLength;
            continue;
        }
        pos += 2;
    }
    return out;
}

int ParseIniInt(std::string_view text, int32_t* value) {
    text = Trim(text);
    if (text.empty()) return 0;
    bool negative = false;
    size_t pos = 0;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        pos = 1;
    }
    if (pos == text.size()) return kIniInvalidInteger;
    constexpr int64_t kLimit = 2147483648;  // magnitude of the lowest value
    int64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        char c = text[pos];
        if (c < '0' || c > '9') return kIniInvalidInteger;
        magnitude = magnitude * 10 + (c - '0');
        // Checked after each digit, so the 64-bit sum cannot overflow however long the text is;
        // leading zeros do no harm.
        if (magnitude > kLimit) return kIniInvalidInteger;
    }
    // 2147483648 is allowed only with a minus: -2147483648 fits an int32_t, the positive number
    // does not.
    if (!negative && magnitude == kLimit) return kIniInvalidInteger;
    // A null `value` turns the call into a mere check.
    if (value) *value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return 1;
}

}  // namespace lt::ini
