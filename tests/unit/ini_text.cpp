// Text rules of the INI store: integers, escaping, name matching.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "ini/ini_text.h"
#include "ini/inifile.h"

namespace {

using lt::ini::EscapeValue;
using lt::ini::NamesMatch;
using lt::ini::ParseIniInt;
using lt::ini::UnescapeValue;

// Checks the text rules of the store by tables: reading integers, escaping values and back, and
// comparing names. ParseIniInt returns 1 for a number, 0 for blank text and kIniInvalidInteger for
// the other rows, and it writes its output for a number alone. EscapeValue and UnescapeValue are
// tested as inverses, and UnescapeValue is also tried by itself on odd sequences.
struct IntCase {
    const char* text;
    int result;
    int32_t value;
};

TEST(IniText, IntegerParsing) {
    // A sign must stand directly before the digits, digits are decimal, and blanks are accepted
    // only around the number. The rows at INT32_MAX and INT32_MIN and one step beyond mark the
    // last value accepted and the first refused.
    const IntCase cases[] = {
        {"007", 1, 7},
        {" -5 ", 1, -5},
        {"\t+12\t", 1, 12},
        {"0", 1, 0},
        {"-0", 1, 0},
        {"2147483647", 1, INT32_MAX},
        {"-2147483648", 1, INT32_MIN},
        {"", 0, 0},
        {"   ", 0, 0},
        {"5x", kIniInvalidInteger, 0},
        {"- 5", kIniInvalidInteger, 0},
        {"2147483648", kIniInvalidInteger, 0},
        {"-2147483649", kIniInvalidInteger, 0},
        {"99999999999999999999999", kIniInvalidInteger, 0},
        {"+", kIniInvalidInteger, 0},
        {"-", kIniInvalidInteger, 0},
        {"+-5", kIniInvalidInteger, 0},
        {"1 2", kIniInvalidInteger, 0},
        {"0x10", kIniInvalidInteger, 0},
        {"1.5", kIniInvalidInteger, 0},
        {"\"5\"", kIniInvalidInteger, 0},
    };
    for (const IntCase& c : cases) {
        // 4711 appears in no case, so finding it afterwards shows the output was not written. The
        // 0 in the rows without a number is not compared.
        int32_t value = 4711;
        EXPECT_EQ(ParseIniInt(c.text, &value), c.result) << "'" << c.text << "'";
        EXPECT_EQ(value, c.result == 1 ? c.value : 4711) << "'" << c.text << "'";
    }
}

struct EscapeCase {
    std::string raw;
    std::string escaped;
};

TEST(IniText, EscapingAndBack) {
    const EscapeCase cases[] = {
        {"plain text 1.0", "plain text 1.0"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"C:\\dir\\", "C:\\\\dir\\\\"},
        {"a\tb\nc\rd", "a\\tb\\nc\\rd"},
        {std::string("\x01\x1f\x7f", 3), "\\x01\\x1f\\x7f"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"\xc3\xa4\xe2\x82\xac", "\xc3\xa4\xe2\x82\xac"},  // UTF-8 bytes stay as they are
    };
    for (const EscapeCase& c : cases) {
        EXPECT_EQ(EscapeValue(c.raw), c.escaped);
        EXPECT_EQ(UnescapeValue(c.escaped), c.raw);
    }
}

TEST(IniText, EveryByteSurvivesEscaping) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    std::string escaped = EscapeValue(all);
    for (char c : escaped) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative there and
        // count as below 0x20.
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f) << int(c);
    }
    EXPECT_EQ(UnescapeValue(escaped), all);
}

TEST(IniText, UnescapingOddSequences) {
    // A backslash before an unknown character is dropped, so \q gives q. Without two hex digits \x
    // loses it too and gives x4 or xg1, but a backslash at the end of the text stays.
    const EscapeCase cases[] = {
        // escaped -> raw, in the members' reverse roles
        {"q", "\\q"},     {"A", "\\x41"},     {"\xff", "\\xFf"}, {"x4", "\\x4"},
        {"xg1", "\\xg1"}, {"end\\", "end\\"}, {"\\", "\\"},      {"\"", "\\\""},
    };
    for (const EscapeCase& c : cases) EXPECT_EQ(UnescapeValue(c.escaped), c.raw) << c.escaped;
}

TEST(IniText, NameMatching) {
    // Blanks are ignored at the ends but count inside: one blank and two between IP and History
    // differ.
    EXPECT_TRUE(NamesMatch("Baudrate", "BAUDRATE"));
    EXPECT_TRUE(NamesMatch(" CONNECTION", "CONNECTION"));
    EXPECT_TRUE(NamesMatch("IP History 0 ", "\tip history 0"));
    EXPECT_TRUE(NamesMatch("", "  "));
    EXPECT_FALSE(NamesMatch("IP History 0", "IP  History 0"));
    EXPECT_FALSE(NamesMatch("Para1", "Para11"));
    EXPECT_FALSE(NamesMatch("\xc3\xa4", "\xc3\x84"));  // only ASCII letters fold
}

}  // namespace
