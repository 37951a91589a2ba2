// Loading INI text: line ends, headers, items, continuation runs and bad input.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "ini/ini_doc.h"
#include "ini/inifile.h"
#include "tests/support/ini_temp_dir.h"

namespace {

// A failed load is reported without ending the test, and the caller still gets the document, which
// the returned pointer owns.
IniDocPtr Load(std::string_view text) {
    IniDocPtr doc(IniDocCreate());
    EXPECT_EQ(IniDocLoadBytes(doc.get(), text), 0);
    return doc;
}

// Sections and items as "[name]" and "tag=value" lines, for whole-document comparisons.
std::string Outline(const IniDoc& doc) {
    // Sections and items are written in stored order without merging, so duplicates and empty
    // sections show up in a comparison.
    std::string out;
    for (const IniSection& section : doc.sections) {
        out += "[" + section.name + "]\n";
        for (const IniItem& item : section.items) out += item.tag + "=" + item.value + "\n";
    }
    return out;
}

// The temporary document lives until the end of the full expression, so the reference passed on
// stays valid while the outline is built.
std::string Outline(std::string_view text) {
    return Outline(*Load(text));
}

// Any result other than 1 reads as "<missing>", an error as well as an absent item. Values come
// back through a 99-byte buffer, so long ones must be checked on the item itself.
std::string Get(const IniDoc* doc, const char* section, const char* tag) {
    char buffer[99];
    if (IniDocGetString(doc, section, tag, buffer, sizeof buffer) != 1) return "<missing>";
    return buffer;
}

TEST(IniLoad, LineEndsAllGiveTheSameDocument) {
    const std::string lines[] = {"; settings", "[CONNECTION]", "COM Port = 3", "",
                                 "BAUDRATE=4", "[PARA0]",      "Power = 700"};
    // The NUL terminator is built by count, because a string made from the literal "\0" would be
    // empty.
    const std::string ends[] = {"\r\n", "\n", "\r", "\n\r", std::string(1, '\0')};
    std::string reference;
    for (const auto& line : lines) reference += line + "\r\n";
    const std::string expected = Outline(reference);
    EXPECT_EQ(expected, "[CONNECTION]\nCOM Port=3\nBAUDRATE=4\n[PARA0]\nPower=700\n");
    for (size_t e = 0; e < std::size(ends); ++e) {
        std::string text;
        for (const auto& line : lines) text += line + ends[e];
        // For "\r\n" this leaves a lone "\r" after the last line; for a one-character end the last
        // line has no terminator left.
        text.pop_back();  // a last line without its (full) terminator still counts
        EXPECT_EQ(Outline(text), expected) << "line end " << e;
    }
}

// The name is printed when a case fails. The text is a std::string so that it can hold NUL bytes.
struct OutlineCase {
    const char* name;
    std::string text;
    std::string outline;
};

TEST(IniLoad, LineRules) {
    // A line is a header only if its trimmed text starts with "[" and ends with "]". "[CONNECTION]
    // ; note" therefore opens no section, and the y=2 after it still lands in [A]. In "a b \t=\t c
    // = d" the first equals sign splits, giving the tag "a b" and the value "c = d". The NUL case
    // passes its length, 12, because the constructor would otherwise stop at the first NUL.
    const OutlineCase cases[] = {
        {"comment after header is no header", "[A]\nx=1\n[CONNECTION] ; note\ny=2\n",
         "[A]\nx=1\ny=2\n"},
        {"last bracket ends the name", "[A]B]\nx=1\n", "[A]B]\nx=1\n"},
        {"blanks around the name", "  [  name  ]  \nx=1\n", "[name]\nx=1\n"},
        {"empty name is no header", "[A]\n[ ]\n[]\nx=1\n", "[A]\nx=1\n"},
        {"no closing bracket", "[A]\n[B\nx=1\n", "[A]\nx=1\n"},
        {"bracket line with equals is no item", "[A]\n[B] = 5\n", "[A]\n"},
        {"items before any header are dropped", "x=1\n[A]\ny=2\n", "[A]\ny=2\n"},
        {"comments and blank lines", "[A]\n;x=1\n   ; y=2\n\n\t\nz=3\n", "[A]\nz=3\n"},
        {"empty tag or value", "[A]\nPanel max =\n= 5\n  =  \nok=1\n", "[A]\nok=1\n"},
        {"tag and value trimmed, first equals splits", "[A]\n  a b \t=\t c = d  \n",
         "[A]\na b=c = d\n"},
        {"quotes stripped in pairs only", "[A]\nq=\"v\"\ne=\"\"\no=\"\ns=\"x\n",
         "[A]\nq=v\ne=\no=\"\ns=\"x\n"},
        {"line without equals", "[A]\njust words\nx=1\n", "[A]\nx=1\n"},
        {"duplicate sections stay apart", "[A]\nx=1\n[a]\nx=2\n", "[A]\nx=1\n[a]\nx=2\n"},
        {"NUL ends a line", std::string("[A]\0x=1\0\0y=2", 12), "[A]\nx=1\ny=2\n"},
    };
    for (const OutlineCase& c : cases) EXPECT_EQ(Outline(c.text), c.outline) << c.name;
}

TEST(IniLoad, ContinuationRuns) {
    // Number 1 opens a run under the tag without its " Line" part, and directly following
    // continuation tags only add their values, whatever their base or number: "A Line0001 = a"
    // then "B Line0007 = b" gives A=ab. Numbers 1, 2, 1, 2 give two items of the same tag, ab and
    // cd. Without an open run a continuation keeps its full tag, as after the ordinary item Y.
    const OutlineCase cases[] = {
        {"a run joins under the base tag",
         "[S]\nIP History 0 Line0001 = \"ab\"\nIP History 0 Line0002 = \"cd\"\nnext = 1\n",
         "[S]\nIP History 0=abcd\nnext=1\n"},
        {"numbers need not be padded", "[S]\nX Line1 = a\nX Line2 = b\nX Line3 = c\n",
         "[S]\nX=abc\n"},
        {"a run takes any continuation tag", "[S]\nA Line0001 = a\nB Line0007 = b\n",
         "[S]\nA=ab\n"},
        {"a stray continuation stays", "[S]\nX Line0002 = b\n", "[S]\nX Line0002=b\n"},
        {"number 1 starts a new run",
         "[S]\nX Line0001 = a\nX Line0002 = b\nX Line0001 = c\nX Line0002 = d\n",
         "[S]\nX=ab\nX=cd\n"},
        {"an ordinary item ends a run", "[S]\nX Line0001 = a\nY = 1\nX Line0002 = b\n",
         "[S]\nX=a\nY=1\nX Line0002=b\n"},
        {"digits only after the mark", "[S]\nX Line = a\nX Line01a = b\nX Line0001 = c\n",
         "[S]\nX Line=a\nX Line01a=b\nX=c\n"},
        {"runs stay inside their section", "[S]\nX Line0001 = a\n[T]\nX Line0002 = b\n",
         "[S]\nX=a\n[T]\nX Line0002=b\n"},
    };
    for (const OutlineCase& c : cases) EXPECT_EQ(Outline(c.text), c.outline) << c.name;
}

// The load keeps duplicates, but a lookup ignores case and stops at the first match. "x" thus
// hides "X", and the second section [a] counts as another [A] whose y cannot be reached by name.
TEST(IniLoad, FirstOfDuplicatesIsFound) {
    IniDocPtr doc = Load("[A]\nx = first\nX = second\n[a]\ny = other\n");
    EXPECT_EQ(Get(doc.get(), "A", "x"), "first");
    EXPECT_EQ(Get(doc.get(), "A", "y"), "<missing>");  // only the first [A] is seen
}

TEST(IniLoad, LinesCountTo1024Characters) {
    std::string text =
        "[S]\nX = " + std::string(2000, 'a') + "\nY = 2\n" + std::string(1024, ' ') + "Z = 3\n";
    IniDocPtr doc = Load(text);
    // The item is read directly because Get() would cut the value to its own buffer. "X = " takes
    // 4 of the 1024 characters, which leaves 1020 for the value.
    const IniItem* x = lt::ini::FindItem(*doc, "S", "X");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->value, std::string(1024 - 4, 'a'));
    EXPECT_EQ(Get(doc.get(), "S", "Y"), "2");
    EXPECT_EQ(Get(doc.get(), "S", "Z"), "<missing>");  // its "=" lies beyond the cut
}

// Both lines are a little over 300 characters long, well under the 1024 a line may have, so the
// cut seen here is that of the names and not of the line.
TEST(IniLoad, LongNamesAreCutTo255) {
    std::string text = "[";
    text += std::string(300, 's');
    text += "]\n";
    text += std::string(300, 't');
    text += " = 1\n";
    IniDocPtr doc = Load(text);
    ASSERT_EQ(doc->sections.size(), 1u);
    EXPECT_EQ(doc->sections[0].name, std::string(255, 's'));
    EXPECT_EQ(doc->sections[0].items.at(0).tag, std::string(255, 't'));
}

TEST(IniLoad, BadInputNeverFails) {
    // The seed is fixed and the generator's sequence is laid down by the standard, so each run
    // loads the same megabyte of garbage. What it loads to is not checked, only that the load
    // reports success.
    std::mt19937 random(12345);
    std::string garbage(1 << 20, '\0');
    for (char& c : garbage) c = static_cast<char>(random());
    IniDocPtr doc(IniDocCreate());
    EXPECT_EQ(IniDocLoadBytes(doc.get(), garbage), 0);

    // A BOM is no blank: the first header is not recognised, the rest loads.
    doc = Load("\xEF\xBB\xBF[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
    EXPECT_EQ(Get(doc.get(), "A", "x"), "<missing>");
    EXPECT_EQ(Get(doc.get(), "B", "y"), "2");

    doc = Load("[S]\nbig = 99999999999\nneg = -99999999999\n");
    // Both numbers lie outside the 32-bit range, which ends at 2147483647. The starting value 7
    // shows that a failed read leaves the caller's variable untouched.
    int32_t value = 7;
    EXPECT_EQ(IniDocGetInt(doc.get(), "S", "big", &value), kIniInvalidInteger);
    EXPECT_EQ(IniDocGetInt(doc.get(), "S", "neg", &value), kIniInvalidInteger);
    EXPECT_EQ(value, 7);
}

TEST(IniLoad, StringsFromAFileStayInsideTheBuffer) {
    IniDocPtr doc = Load("[S]\nT = \"" + std::string(500, 'x') + "\\x41" + "\"\n");
    // Only 99 bytes are offered to the call; the 16 after them are filled with "#" as a guard. The
    // long value is cut to 98 characters plus the terminator, the call still returns 1, and an
    // overrun would show as a changed guard byte.
    char buffer[99 + 16];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(IniDocGetString(doc.get(), "S", "T", buffer, 99), 1);
    EXPECT_EQ(std::strlen(buffer), 98u);
    EXPECT_EQ(std::string(buffer + 99, 16), std::string(16, '#'));
}

TEST(IniLoad, Files) {
    lt::testing::IniTempDir dir;
    IniDocPtr doc(IniDocCreate());
    // The same document goes through both failing loads and then the good one, so a section left
    // over from a failure would be noticed.
    EXPECT_EQ(IniDocLoad(doc.get(), dir.File("missing.ini")), kIniOpenFailed);
    EXPECT_LT(IniDocLoad(doc.get(), dir.path()), 0);  // a directory
    EXPECT_TRUE(doc->sections.empty());

    // Larger than one read block, with a CR LF pair split across blocks somewhere.
    std::string text;
    // The 3000 sections make 66780 bytes. The outline of the file is compared with that of the
    // same text loaded from memory, so reading in blocks may not change the result.
    for (int i = 0; i < 3000; ++i)
        text += "[S" + std::to_string(i) + "]\r\nvalue = " + std::to_string(i) + "\r\n";
    lt::testing::IniTempDir::Write(dir.File("big.ini"), text);
    EXPECT_EQ(IniDocLoad(doc.get(), dir.File("big.ini")), 0);
    EXPECT_EQ(Outline(*doc), Outline(text));
}

// A load that keeps some sections only: the others, however many items they hold, leave
// nothing in the document; names match as everywhere (case and blanks aside).
TEST(IniLoad, KeepsOnlyTheSectionsAsked) {
    lt::testing::IniTempDir dir;
    // "[ para0 ]" must match the name PARA0 asked for below, in spite of its blanks and lower
    // case.
    std::string text = "[ para0 ]\nA = 1\n[JUNK]\n";
    for (int i = 0; i < 50000; ++i) text += "k=" + std::to_string(i) + "\n";
    text += "[PARA1]\nB = 2\n[PARA0]\nC = 3\n";
    lt::testing::IniTempDir::Write(dir.File("p.ini"), text);
    IniDocPtr doc(IniDocCreate());
    ASSERT_EQ(IniDocLoad(doc.get(), dir.File("p.ini"), {"PARA0"}), 0);
    // The first and the last section both match and stay apart; PARA1 and JUNK do not even leave
    // an empty section.
    ASSERT_EQ(doc->sections.size(), 2u);
    EXPECT_EQ(doc->sections[0].items.size(), 1u);
    EXPECT_EQ(doc->sections[1].items.size(), 1u);
    int32_t value = 0;
    // A stands in the first of the two kept sections, where a lookup by name ends. A result of 0
    // means that the item was not found.
    EXPECT_EQ(IniDocGetInt(doc.get(), "PARA0", "A", &value), 1);
    EXPECT_EQ(IniDocGetInt(doc.get(), "PARA1", "B", &value), 0);
    EXPECT_EQ(IniDocGetInt(doc.get(), "JUNK", "k", &value), 0);
}

// A FIFO would block the load for ever and a device never end: such a settings file is
// refused at once and the document keeps nothing of it.
TEST(IniLoad, OnlyRegularFilesOfBoundedSize) {
    lt::testing::IniTempDir dir;
    std::vector<std::string> refused;
#ifndef _WIN32
    refused.push_back(dir.File("fifo.ini"));
    ASSERT_EQ(mkfifo(refused.back().c_str(), 0600), 0);
    refused.push_back(dir.File("zero.ini"));
    // The link leads to a device without end, so the kind of file has to be judged at the link's
    // target.
    std::filesystem::create_symlink("/dev/zero", refused.back());
#endif
    refused.push_back(dir.File("large.ini"));
    // The temporary stream is closed at the end of this statement, before the file is resized. The
    // text is valid INI, so only the size, one byte over the limit, can cause the refusal.
    std::ofstream(refused.back()) << "[S]\nA = 1\n";
    std::filesystem::resize_file(refused.back(), kIniMaxFileSize + 1);
    refused.push_back(dir.File("folder.ini"));
    std::filesystem::create_directory(refused.back());
    for (const std::string& path : refused) {
        // A fresh document for each path ties anything left in it to that path's load.
        IniDocPtr doc(IniDocCreate());
        EXPECT_EQ(IniDocLoad(doc.get(), path), kIniNotAFile) << path;
        EXPECT_TRUE(doc->sections.empty()) << path;
    }
}

}  // namespace
