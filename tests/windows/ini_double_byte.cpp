// INI text on a double-byte code page (Shift-JIS or GBK, as Wine is started in a Japanese
// or Chinese locale): a lead byte and its trail byte are one character, so a trail byte
// that looks like "\" or "]" is neither escaped nor taken for syntax, and long values are
// cut into written pieces only between characters.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "ini/ini_doc.h"
#include "ini/ini_text.h"
#include "ini/inifile.h"
#include "tests/support/ini_temp_dir.h"

namespace {

using lt::testing::IniTempDir;

// Characters of both code pages whose trail bytes are ASCII "\" (0x5C) and "]" (0x5D),
// and two plain ones.
const char* const kCharacters[] = {"\x95\x5C", "\x83\x5C", "\x83\x5D", "\x93\xFA", "\x96\x7B"};

std::string DoubleByteText(int characters) {
    std::string text;
    for (int i = 0; i < characters; ++i) text += kCharacters[i % std::size(kCharacters)];
    return text;
}

// The value lines of `tag` in written text, without tag, separator and quotes.
std::vector<std::string> WrittenPieces(const std::string& text, const std::string& tag) {
    std::vector<std::string> pieces;
    for (size_t pos = text.find(tag + " Line"); pos != std::string::npos;
         pos = text.find(tag + " Line", pos + 1)) {
        const size_t open = text.find(" = \"", pos) + 4;
        const size_t close = text.find("\"\r\n", open);
        pieces.push_back(text.substr(open, close - open));
    }
    return pieces;
}

// True when the text is whole characters: no lead byte without its trail byte.
bool IsWholeCharacters(const std::string& text) {
    for (size_t pos = 0; pos < text.size(); pos += lt::ini::CharLength(text, pos)) {
        if (lt::ini::CharLength(text, pos) == 1 && lt::ini::IsLeadByte(text[pos])) return false;
    }
    return true;
}

class DoubleByteIniTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const UINT codePage = GetACP();
        ASSERT_TRUE(codePage == 932 || codePage == 936)
            << "started without a double-byte code page: " << codePage;
        for (const char* c : kCharacters)
            ASSERT_TRUE(IsDBCSLeadByte(static_cast<BYTE>(c[0]))) << codePage;
        ASSERT_FALSE(dir.path().empty());
    }

    // Saved to a file and loaded back; the written text in *text.
    IniDocPtr SavedAndLoaded(std::string* text) {
        const std::string path = dir.File("T-VEK-PARA.ini");
        EXPECT_EQ(IniDocSave(doc.get(), path), 0);
        *text = IniTempDir::Read(path);
        IniDocPtr loaded(IniDocCreate());
        EXPECT_EQ(IniDocLoad(loaded.get(), path), 0);
        return loaded;
    }

    static std::string Get(const IniDoc* from, const std::string& section, const std::string& tag,
                           int* result = nullptr) {
        char buffer[1024];
        const int found = IniDocGetString(from, section, tag, buffer, sizeof buffer);
        if (result) *result = found;
        return buffer;
    }

    IniTempDir dir;
    IniDocPtr doc{IniDocCreate()};
};

TEST_F(DoubleByteIniTest, HundredCharacterValueComesBackUnchanged) {
    const std::string value = DoubleByteText(100);
    ASSERT_EQ(value.size(), 200u);
    IniDocPutString(doc.get(), "PARA0", "Comment", value);
    std::string text;
    IniDocPtr loaded = SavedAndLoaded(&text);

    // No trail byte was escaped: the 200 bytes are written as they are, in 80-byte pieces.
    EXPECT_EQ(
        WrittenPieces(text, "Comment"),
        (std::vector<std::string>{value.substr(0, 80), value.substr(80, 80), value.substr(160)}));
    int found = 0;
    EXPECT_EQ(Get(loaded.get(), "PARA0", "Comment", &found), value);
    EXPECT_EQ(found, 1);
}

// Single-byte characters first (escaped or not) put every 80th byte inside a double-byte
// character or not: a piece ends one byte early rather than split one.
TEST_F(DoubleByteIniTest, PiecesNeverSplitACharacter) {
    const std::pair<std::string, size_t> cases[] = {{"x", 79}, {"\"x", 79}, {"\\", 80}};
    for (const auto& [lead, firstPiece] : cases) {
        const std::string value = lead + DoubleByteText(100);
        doc.reset(IniDocCreate());
        IniDocPutString(doc.get(), "PARA0", "Comment", value);
        std::string text;
        IniDocPtr loaded = SavedAndLoaded(&text);
        const std::vector<std::string> pieces = WrittenPieces(text, "Comment");
        ASSERT_EQ(pieces.size(), 3u) << lead;
        EXPECT_EQ(pieces[0].size(), firstPiece) << lead;
        for (const std::string& piece : pieces) {
            EXPECT_LE(piece.size(), 80u);
            EXPECT_TRUE(IsWholeCharacters(piece)) << lead << ": piece of " << piece.size();
        }
        EXPECT_EQ(Get(loaded.get(), "PARA0", "Comment"), value) << lead;
    }
}

// Names hold double-byte characters too: a trail byte "]" does not end a section name, a
// trail byte "\" is no escape, and letter case folds only single-byte letters.
TEST_F(DoubleByteIniTest, NamesWithDoubleByteCharacters) {
    const std::string section = "PARA\x83\x5D";
    const std::string tag = "Name \x95\x5C";
    const std::string value =
        "\x95\x5C\\\"\x83\x5C"
        "end";
    IniDocPutString(doc.get(), section, tag, value);
    IniDocPutInt(doc.get(), section, "Count", 7);
    std::string text;
    IniDocPtr loaded = SavedAndLoaded(&text);

    EXPECT_EQ(text, "[" + section + "]\r\n" + tag + " = \"\x95\x5C\\\\\\\"\x83\x5C" + "end\"\r\n" +
                        "Count = 7\r\n\r\n");
    ASSERT_EQ(loaded->sections.size(), 1u);
    EXPECT_EQ(loaded->sections[0].name, section);
    EXPECT_EQ(Get(loaded.get(), "para\x83\x5D", "NAME \x95\x5C"), value);
    int32_t count = 0;
    EXPECT_EQ(IniDocGetInt(loaded.get(), section, "count", &count), 1);
    EXPECT_EQ(count, 7);
    EXPECT_FALSE(lt::ini::NamesMatch("\x83\x41", "\x83\x61")) << "a trail byte is no letter";
}

}  // namespace
