// Puts and gets of the INI store and the text they produce, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ini/ini_doc.h"
#include "ini/inifile.h"

namespace {

// Gives each test an empty document of its own. Tests compare the exact text or read values back
// from a reloaded copy, which shows that writer and reader agree.
class IniDocTest : public ::testing::Test {
  protected:
    std::string Text() const { return lt::ini::FormatIniDoc(*doc); }
    // The document written and loaded back into a fresh one.
    IniDocPtr Reloaded() const {
        IniDocPtr copy(IniDocCreate());
        EXPECT_EQ(IniDocLoadBytes(copy.get(), Text()), 0);
        return copy;
    }
    std::string GetString(const IniDoc* from, const char* section, const char* tag,
                          int* result = nullptr) const {
        // Longer values would come back cut to 1023 characters; the longest one read through here
        // has 318.
        char buffer[1024];
        int found = IniDocGetString(from, section, tag, buffer, sizeof buffer);
        if (result) *result = found;
        return buffer;
    }

    IniDocPtr doc{IniDocCreate()};
};

TEST_F(IniDocTest, EmptyDocumentWritesNothing) {
    EXPECT_EQ(Text(), "");
}

TEST_F(IniDocTest, SettingsFileBeginning) {
    IniDocPutInt(doc.get(), "CONNECTION", "COM Port", 1);
    IniDocPutInt(doc.get(), "CONNECTION", "BAUDRATE", 1);
    IniDocPutString(doc.get(), "CONNECTION", "IP History 0", "192.168.0.10");
    IniDocPutInt(doc.get(), "APPLICATION", "Panel pos. x", -8);
    // Sections and tags keep the order of the puts, numbers stand without quotes, and a blank line
    // ends each section.
    EXPECT_EQ(Text(),
              "[CONNECTION]\r\nCOM Port = 1\r\nBAUDRATE = 1\r\nIP History 0 = \"192.168.0.10\"\r\n"
              "\r\n[APPLICATION]\r\nPanel pos. x = -8\r\n\r\n");
}

TEST_F(IniDocTest, EmptyStringIsQuotedAndFoundEmpty) {
    ASSERT_EQ(IniDocPutString(doc.get(), "S", "T", ""), 0);
    // A null pointer is stored like an empty string.
    ASSERT_EQ(IniDocPutString(doc.get(), "S", "N", static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(Text(), "[S]\r\nT = \"\"\r\nN = \"\"\r\n\r\n");
    IniDocPtr back = Reloaded();
    int found = 0;
    EXPECT_EQ(GetString(back.get(), "S", "T", &found), "");
    EXPECT_EQ(found, 1);
    // The 99 shows that a get without a number leaves the caller's value alone. An empty string
    // counts as not found here, not as an invalid integer.
    int32_t value = 99;
    EXPECT_EQ(IniDocGetInt(back.get(), "S", "T", &value), 0);
    EXPECT_EQ(value, 99);
}

TEST_F(IniDocTest, EscapesAreWrittenInsideTheQuotesAndComeBack) {
    // The \x01 must stay last: a hex escape in a C++ literal takes in every hex digit that follows
    // it.
    const std::string text = "a\"b\\c\td\x01";
    IniDocPutString(doc.get(), "S", "T", text);
    EXPECT_EQ(Text(), "[S]\r\nT = \"a\\\"b\\\\c\\td\\x01\"\r\n\r\n");
    EXPECT_EQ(GetString(Reloaded().get(), "S", "T"), text);
}

TEST_F(IniDocTest, LongValuesGoOverContinuationLines) {
    // One character over the limit of 80, so it needs a second line; the 80 characters of Y still
    // fit on one and keep the plain tag.
    const std::string value81(81, 'v');
    IniDocPutString(doc.get(), "S", "X", value81);
    IniDocPutString(doc.get(), "S", "Y", std::string(80, 'w'));
    EXPECT_EQ(Text(), "[S]\r\nX Line0001 = \"" + std::string(80, 'v') +
                          "\"\r\nX Line0002 = \"v\"\r\n" + "Y = \"" + std::string(80, 'w') +
                          "\"\r\n\r\n");
    IniDocPtr back = Reloaded();
    EXPECT_EQ(GetString(back.get(), "S", "X"), value81);
    EXPECT_EQ(GetString(back.get(), "S", "Y"), std::string(80, 'w'));
}

TEST_F(IniDocTest, LongEscapedValueComesBackWhole) {
    // The 80-character pieces are counted in the escaped form and may split an escape.
    std::string value;
    // Every third character is a quote, so 100 of the 300 double when escaped. With the 18
    // characters added below, 318 become 418, which takes six lines.
    for (int i = 0; i < 300; ++i) value += (i % 3 == 0) ? '"' : static_cast<char>('a' + i % 26);
    value += " trailing blanks  ";
    IniDocPutString(doc.get(), "S", "Long", value);
    EXPECT_EQ(GetString(Reloaded().get(), "S", "Long"), value);
}

TEST_F(IniDocTest, PutReplacesInPlaceWhateverTheCase) {
    IniDocPutInt(doc.get(), "CONNECTION", "Baudrate", 1);
    IniDocPutInt(doc.get(), "CONNECTION", "COM Port", 2);
    // Case and outer blanks do not count in the comparison. The entry keeps its place and takes
    // the new spelling of the tag, trimmed, while the section keeps its old one.
    IniDocPutInt(doc.get(), "connection ", " BAUDRATE", 4);
    EXPECT_EQ(Text(), "[CONNECTION]\r\nBAUDRATE = 4\r\nCOM Port = 2\r\n\r\n");
}

TEST_F(IniDocTest, PutReplacesEveryLoadedDuplicate) {
    ASSERT_EQ(IniDocLoadBytes(doc.get(), "[S]\nA = 1\nB = 2\nA = 3\n"), 0);
    // The first match takes the new value and spelling, and the later duplicate goes. Otherwise
    // the file would still hold the old 3.
    IniDocPutInt(doc.get(), "S", "a", 9);
    EXPECT_EQ(Text(), "[S]\r\na = 9\r\nB = 2\r\n\r\n");
}

TEST_F(IniDocTest, LongTagsAreCut) {
    const std::string tag(300, 't');
    IniDocPutInt(doc.get(), "S", tag, 5);
    IniDocPutString(doc.get(), "S", tag + "u", std::string(81, 'v'));
    // The whole name may have 255 characters. " Line0001" takes nine of them, which leaves 246 for
    // the tag of a continued value. The cut names differ in length, so the second put does not
    // replace the first.
    const std::string expected = "[S]\r\n" + std::string(255, 't') + " = 5\r\n" +
                                 std::string(246, 't') + " Line0001 = \"" + std::string(80, 'v') +
                                 "\"\r\n" + std::string(246, 't') + " Line0002 = \"v\"\r\n\r\n";
    EXPECT_EQ(Text(), expected);
}

TEST_F(IniDocTest, GetsFindByNameWhateverCaseAndBlanks) {
    IniDocPutInt(doc.get(), "CONNECTION", "BAUDRATE", 3);
    int32_t value = 0;
    EXPECT_EQ(IniDocGetInt(doc.get(), " connection", "Baudrate ", &value), 1);
    EXPECT_EQ(value, 3);
    // The start of a tag is no match; the whole name has to agree.
    EXPECT_EQ(IniDocGetInt(doc.get(), "CONNECTION", "Baud", &value), 0);
    EXPECT_EQ(IniDocGetInt(doc.get(), "OTHER", "BAUDRATE", &value), 0);
}

TEST_F(IniDocTest, GetIntParsesTheStoredTextWithoutUnescaping) {
    IniDocPutString(doc.get(), "S", "Number", " 42 ");
    IniDocPutString(doc.get(), "S", "Tab", "\t42");
    IniDocPutInt(doc.get(), "S", "Min", INT32_MIN);
    int32_t value = 0;
    // Blanks around the digits are accepted.
    EXPECT_EQ(IniDocGetInt(doc.get(), "S", "Number", &value), 1);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(IniDocGetInt(doc.get(), "S", "Tab", &value), kIniInvalidInteger);  // stored as \t42
    // The lowest value has no positive counterpart in 32 bits, so this catches a parser that reads
    // the digits first and negates afterwards.
    EXPECT_EQ(IniDocGetInt(doc.get(), "S", "Min", &value), 1);
    EXPECT_EQ(value, INT32_MIN);
}

TEST_F(IniDocTest, GetStringCutsToTheBuffer) {
    IniDocPutString(doc.get(), "S", "T", std::string(150, 'x'));
    // The eight bytes past the stated size of 99 are a guard that must keep its '#'.
    char buffer[99 + 8];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(IniDocGetString(doc.get(), "S", "T", buffer, 99), 1);
    // The size includes the terminator, so 98 characters remain. A cut value still counts as
    // found.
    EXPECT_EQ(std::string(buffer), std::string(98, 'x'));
    EXPECT_EQ(std::string(buffer + 99, 8), std::string(8, '#'));  // nothing written past it

    // A size of 1 has room for the terminator alone.
    char one[1] = {'#'};
    EXPECT_EQ(IniDocGetString(doc.get(), "S", "T", one, 1), 1);
    EXPECT_EQ(one[0], '\0');

    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(IniDocGetString(doc.get(), "S", "missing", buffer, 99), 0);
    // A missing tag still leaves a terminated, empty string, so the caller never reads old
    // contents.
    EXPECT_EQ(buffer[0], '\0');
}

TEST_F(IniDocTest, NoDocument) {
    int32_t value = 0;
    char buffer[8];
    // The missing document is reported whether or not the file exists.
    EXPECT_EQ(IniDocLoad(nullptr, "x.ini"), kIniNoDocument);
    EXPECT_EQ(IniDocLoadBytes(nullptr, "[S]"), kIniNoDocument);
    EXPECT_EQ(IniDocSave(nullptr, "x.ini"), kIniNoDocument);
    EXPECT_EQ(IniDocPutInt(nullptr, "S", "T", 1), kIniNoDocument);
    EXPECT_EQ(IniDocPutString(nullptr, "S", "T", "v"), kIniNoDocument);
    EXPECT_EQ(IniDocGetInt(nullptr, "S", "T", &value), kIniNoDocument);
    EXPECT_EQ(IniDocGetString(nullptr, "S", "T", buffer, sizeof buffer), kIniNoDocument);
    // Disposing of null must be harmless; the test passes by getting past this call.
    IniDocDispose(nullptr);
}

}  // namespace
