// INI files on Windows: the save's replacement through MoveFileEx (with readers holding the
// target open), what a failed save leaves behind, and CR LF line ends both ways.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cerrno>
#include <fstream>
#include <set>
#include <string>

#include "ini/ini_doc.h"
#include "ini/ini_save_steps.h"
#include "ini/inifile.h"
#include "tests/support/ini_temp_dir.h"

namespace {

using lt::ini::SaveStep;
using lt::testing::IniTempDir;

const std::string kOldText = "[OLD]\r\nkept = 1\r\n\r\n";

// A handle on a file opened the way another program would, closed at the end.
class OpenHandle {
  public:
    OpenHandle(const std::string& path, DWORD access, DWORD share)
        : handle_(CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~OpenHandle() {
        if (valid()) CloseHandle(handle_);
    }
    OpenHandle(const OpenHandle&) = delete;
    OpenHandle& operator=(const OpenHandle&) = delete;

    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Everything from the start of the file this handle sees.
    std::string ReadAll() const {
        SetFilePointer(handle_, 0, nullptr, FILE_BEGIN);
        std::string bytes;
        char chunk[256];
        DWORD count = 0;
        while (ReadFile(handle_, chunk, sizeof chunk, &count, nullptr) && count > 0)
            bytes.append(chunk, count);
        return bytes;
    }

  private:
    HANDLE handle_;
};

class WindowsIniFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        IniDocPutInt(doc.get(), "CONNECTION", "COM Port", 3);
        IniDocPutString(doc.get(), "CONNECTION", "IP History 0", "192.168.0.7");
        IniDocPutString(doc.get(), "APPLICATION", "Note", "two\r\nlines");
        target = dir.File("LT-Zazir.ini");
        IniTempDir::Write(target, kOldText);
    }
    void TearDown() override { lt::ini::SetSaveFaultHook(nullptr); }

    std::string NewText() const { return lt::ini::FormatIniDoc(*doc); }

    IniTempDir dir;
    IniDocPtr doc{IniDocCreate()};
    std::string target;
};

int FailTheWrite(SaveStep step) {
    return step == SaveStep::Write ? ENOSPC : 0;
}

TEST_F(WindowsIniFileTest, TemporaryFileThatCannotBeWrittenKeepsTheOldFile) {
    lt::ini::SetSaveFaultHook(FailTheWrite);
    EXPECT_EQ(IniDocSave(doc.get(), target), kIniDiskFull);
    EXPECT_EQ(IniTempDir::Read(target), kOldText);
    // The temporary file was closed before it was removed: Windows removes no open file.
    EXPECT_EQ(dir.Names(), std::set<std::string>{"LT-Zazir.ini"});
}

// Windows replaces no file that another handle holds open, whatever that handle shares
// (it is refused at the probe or at MoveFileEx): the save says so and leaves the old file,
// which the reader goes on reading, and no temporary file. Once the reader is gone the
// same save succeeds.
TEST_F(WindowsIniFileTest, TargetHeldOpenByAReader) {
    const DWORD shareModes[] = {FILE_SHARE_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE};
    for (DWORD share : shareModes) {
        IniTempDir::Write(target, kOldText);
        {
            OpenHandle reader(target, GENERIC_READ, share);
            ASSERT_TRUE(reader.valid());
            EXPECT_EQ(IniDocSave(doc.get(), target), kIniAccessDenied) << "share " << share;
            EXPECT_EQ(reader.ReadAll(), kOldText) << "share " << share;
            EXPECT_EQ(dir.Names(), std::set<std::string>{"LT-Zazir.ini"}) << "share " << share;
        }
        EXPECT_EQ(IniTempDir::Read(target), kOldText);
        ASSERT_EQ(IniDocSave(doc.get(), target), 0) << "share " << share;
        EXPECT_EQ(IniTempDir::Read(target), NewText());
    }
}

TEST_F(WindowsIniFileTest, ReplacesThroughABackslashPath) {
    std::string windowsPath = target;
    for (char& c : windowsPath)
        if (c == '/') c = '\\';
    ASSERT_EQ(IniDocSave(doc.get(), windowsPath), 0);
    EXPECT_EQ(IniTempDir::Read(target), NewText());
    EXPECT_EQ(dir.Names(), std::set<std::string>{"LT-Zazir.ini"});
}

// The file is written in binary: every line ends with exactly CR LF, also the CR LF
// inside a value (escaped), and nothing is doubled by a text-mode stream.
TEST_F(WindowsIniFileTest, SavesCrLfLineEnds) {
    ASSERT_EQ(IniDocSave(doc.get(), target), 0);
    EXPECT_EQ(IniTempDir::Read(target),
              "[CONNECTION]\r\n"
              "COM Port = 3\r\n"
              "IP History 0 = \"192.168.0.7\"\r\n"
              "\r\n"
              "[APPLICATION]\r\n"
              "Note = \"two\\r\\nlines\"\r\n"
              "\r\n");
}

TEST_F(WindowsIniFileTest, LoadsFilesWrittenInTextModeAndBack) {
    // A text-mode stream on Windows turns every "\n" into CR LF.
    const std::string edited = dir.File("edited.ini");
    {
        std::ofstream out(edited);
        out << "; edited by hand\n[CONNECTION]\nCOM Port = 12\nIP History 0 = \"10.0.0.9\"\n";
    }
    ASSERT_NE(IniTempDir::Read(edited).find("\r\n"), std::string::npos);

    ASSERT_EQ(IniDocSave(doc.get(), target), 0);
    for (const std::string& path : {edited, target}) {
        IniDocPtr loaded(IniDocCreate());
        ASSERT_EQ(IniDocLoad(loaded.get(), path), 0) << path;
        ASSERT_EQ(loaded->sections.size(), path == edited ? 1u : 2u) << path;
        int32_t port = 0;
        EXPECT_EQ(IniDocGetInt(loaded.get(), "CONNECTION", "COM Port", &port), 1);
        EXPECT_EQ(port, path == edited ? 12 : 3);
        char text[99];
        EXPECT_EQ(IniDocGetString(loaded.get(), "CONNECTION", "IP History 0", text, sizeof text),
                  1);
        EXPECT_STREQ(text, path == edited ? "10.0.0.9" : "192.168.0.7") << "no CR left";
    }
    IniDocPtr loaded(IniDocCreate());
    ASSERT_EQ(IniDocLoad(loaded.get(), target), 0);
    char note[99];
    ASSERT_EQ(IniDocGetString(loaded.get(), "APPLICATION", "Note", note, sizeof note), 1);
    EXPECT_STREQ(note, "two\r\nlines");
}

}  // namespace
