// Text rules of the INI store: characters, blanks, name matching, escaping, integers.
// Text is bytes of the system's code page; on a double-byte code page a lead byte and
// its trail byte are one character wherever text is scanned, cut, escaped or compared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lt::ini {

// True for the lead byte of a double-byte character. UTF-8 and the single-byte code
// pages have none, so outside Windows this is always false.
bool IsLeadByte(unsigned char c);
// Bytes taken by the character at `pos`: 2 for a lead byte followed by its trail byte.
size_t CharLength(std::string_view text, size_t pos);
// The largest character boundary not beyond `limit` bytes.
size_t CharBoundaryAtMost(std::string_view text, size_t limit);
// Position of the first / last character `c`, or npos.
size_t FindChar(std::string_view text, char c);
size_t FindLastChar(std::string_view text, char c);

bool IsBlank(char c);
std::string_view TrimLeft(std::string_view text);
std::string_view TrimRight(std::string_view text);
std::string_view Trim(std::string_view text);
// Trimmed, then cut to at most `limit` bytes on a character boundary.
std::string_view TrimAndCut(std::string_view text, size_t limit);

// Letters compare without regard to case; blanks around either name are ignored.
bool NamesMatch(std::string_view a, std::string_view b);

std::string EscapeValue(std::string_view raw);
std::string UnescapeValue(std::string_view escaped);

// Blanks around, one optional sign directly before one or more digits, signed 32-bit.
// 1 and *value set; 0 for empty or blank text; kIniInvalidInteger otherwise.
int ParseIniInt(std::string_view text, int32_t* value);

}  // namespace lt::ini
