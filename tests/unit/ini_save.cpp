// Saving INI files: the bytes on disk, the atomic replacement and every failure path,
// and files exchanged with another INI reader and writer (Python's configparser).
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ini/ini_doc.h"
#include "ini/ini_save_steps.h"
#include "ini/inifile.h"
#include "tests/support/ini_temp_dir.h"

namespace {

using lt::ini::SaveStep;
using lt::testing::IniTempDir;

// Differs from what the fixture's document formats to, so a comparison tells whether a target was
// replaced or left alone.
const std::string kOldText = "[OLD]\r\nkept = 1\r\n\r\n";

// Gives each test its own folder and a small document with one integer and one string. Tests
// compare the folder's complete list of names as well as the contents, so a temporary file left
// behind makes them fail.
class IniSaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        IniDocPutInt(doc.get(), "CONNECTION", "COM Port", 2);
        IniDocPutString(doc.get(), "CONNECTION", "IP History 0", "10.0.0.1");
    }
    // The hook is set outside the fixture and would stay active for later tests. TearDown also
    // runs after a failed assertion has ended the test body, so the reset belongs here.
    void TearDown() override { lt::ini::SetSaveFaultHook(nullptr); }

    // Formats the document at the time of the call, so items put in by a test after SetUp are
    // included.
    std::string NewText() const { return lt::ini::FormatIniDoc(*doc); }

    IniTempDir dir;
    IniDocPtr doc{IniDocCreate()};
};

TEST_F(IniSaveTest, WritesTheTextAndLeavesNoTemporaryFile) {
    const std::string target = dir.File("LT-Zazir.ini");
    ASSERT_EQ(IniDocSave(doc.get(), target), 0);
    EXPECT_EQ(IniTempDir::Read(target), NewText());
    // The old text is put back before the second save. Without it the target would already hold
    // the new text, and a save that did nothing would pass.
    IniTempDir::Write(target, kOldText);
    ASSERT_EQ(IniDocSave(doc.get(), target), 0);
    EXPECT_EQ(IniTempDir::Read(target), NewText());
    EXPECT_EQ(dir.Names(), std::set<std::string>{"LT-Zazir.ini"});
}

#ifndef _WIN32
// The replaced file's permission bits stay, and a settings file that is a symbolic link
// stays one: the save goes to the file it leads to. (POSIX file modes and links.)
TEST_F(IniSaveTest, KeepsPermissionsAndSymbolicLinks) {
    namespace fs = std::filesystem;
    const std::string target = dir.File("real.ini");
    IniTempDir::Write(target, kOldText);
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    const std::string link = dir.File("LT-Zazir.ini");
    // The link holds a relative name, which counts from the link's own folder and not from the
    // working directory.
    fs::create_symlink("real.ini", link);
    ASSERT_EQ(IniDocSave(doc.get(), link), 0);
    // Renaming the new file onto the path as given would put a regular file in the link's place;
    // this check and the next one show that the linked file was replaced instead.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(IniTempDir::Read(target), NewText());
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"LT-Zazir.ini", "real.ini"}));
}

// A link to a name that does not exist yet leads the save there; one into a folder that
// does not exist says so. The link stays a link.
TEST_F(IniSaveTest, DanglingLinksLeadTheSaveOrSayWhy) {
    namespace fs = std::filesystem;
    fs::create_symlink("new.ini", dir.File("LT-Zazir.ini"));
    ASSERT_EQ(IniDocSave(doc.get(), dir.File("LT-Zazir.ini")), 0);
    EXPECT_EQ(IniTempDir::Read(dir.File("new.ini")), NewText());
    EXPECT_TRUE(fs::is_symlink(dir.File("LT-Zazir.ini")));
    // Here the folder in the link's target is missing, so the save has no place to create the file
    // and must fail, whereas "new.ini" above lacked only the file itself.
    fs::create_symlink("gone/x.ini", dir.File("far.ini"));
    EXPECT_EQ(IniDocSave(doc.get(), dir.File("far.ini")), kIniPathNotExaminable);
    EXPECT_TRUE(fs::is_symlink(dir.File("far.ini")));
}

// A save never puts a file in place of something that is not one: a FIFO or a device
// node at the path, or at the end of a link, stays as it is and the save says why.
// (The device is a private node in the test's folder, made only where mknod is allowed.)
TEST_F(IniSaveTest, RefusesToReplaceWhatIsNotARegularFile) {
    namespace fs = std::filesystem;
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    std::vector<std::string> specials{"fifo"};
    // Creating a device node usually needs privileges. If it fails, the test goes on with the FIFO
    // alone.
    if (::mknod(dir.File("device").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        specials.push_back("device");
    for (const std::string& name : specials) {
        SCOPED_TRACE(name);
        const std::string link = dir.File("link-to-" + name);
        fs::create_symlink(name, link);
        // The path is tried directly and through a link, so following the link must not get round
        // the check of the file's kind.
        EXPECT_EQ(IniDocSave(doc.get(), dir.File(name)), kIniNotAFile);
        EXPECT_EQ(IniDocSave(doc.get(), link), kIniNotAFile);
        EXPECT_FALSE(fs::is_regular_file(dir.File(name)));
        EXPECT_TRUE(fs::is_symlink(link));
    }
    // Temporary names begin with "ini$$". rfind(..., 0) matches at position 0 only, so a result of
    // 0 would mean a temporary file was left by a refused save.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_NE(entry.path().filename().string().rfind("ini$$", 0), 0u) << entry.path();
}
#endif

TEST_F(IniSaveTest, EmptyDocumentSavesAnEmptyFile) {
    IniDocPtr empty(IniDocCreate());
    const std::string target = dir.File("empty.ini");
    // The target starts with old text, so an empty result shows that it was replaced, and a save
    // may not skip or delete the file because there is nothing to write.
    IniTempDir::Write(target, kOldText);
    ASSERT_EQ(IniDocSave(empty.get(), target), 0);
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(IniTempDir::Read(target), "");
}

TEST_F(IniSaveTest, RelativePathSavesInTheWorkingDirectory) {
    // The working directory belongs to the whole process. It is put back before the first
    // assertion, since a failing ASSERT would leave the test and the later tests would run in a
    // folder that is gone.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    int result = IniDocSave(doc.get(), "relative.ini");
    std::filesystem::current_path(previous);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(IniTempDir::Read(dir.File("relative.ini")), NewText());
    EXPECT_EQ(dir.Names(), std::set<std::string>{"relative.ini"});
}

TEST_F(IniSaveTest, TakesTheFirstFreeTemporaryName) {
    // The first candidate name is occupied by a foreign file. The save must neither overwrite nor
    // remove it, but take another name and clean that one up.
    IniTempDir::Write(dir.File("ini$$0.CVI"), "someone else's");
    ASSERT_EQ(IniDocSave(doc.get(), dir.File("a.ini")), 0);
    EXPECT_EQ(IniTempDir::Read(dir.File("ini$$0.CVI")), "someone else's");
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"a.ini", "ini$$0.CVI"}));
}

TEST_F(IniSaveTest, AllTemporaryNamesTaken) {
    // Numbers 0 to 999 occupy the 1000 possible names beside the target. The save then has to give
    // up before it touches the old file.
    for (int n = 0; n <= 999; ++n)
        IniTempDir::Write(lt::ini::TempFileName(dir.File("a.ini"), n), "");
    IniTempDir::Write(dir.File("a.ini"), kOldText);
    EXPECT_EQ(IniDocSave(doc.get(), dir.File("a.ini")), kIniNoTempName);
    EXPECT_EQ(IniTempDir::Read(dir.File("a.ini")), kOldText);
}

TEST_F(IniSaveTest, TargetThatCannotBeWritten) {
    std::filesystem::create_directory(dir.File("a directory"));
    IniTempDir::Write(dir.File("plain file"), "x");
    // A directory as the target is reported as access denied. A parent that is missing, or that is
    // a plain file, gives the path error instead. The list of names at the end shows that none of
    // the attempts created anything.
    EXPECT_EQ(IniDocSave(doc.get(), dir.File("a directory")), kIniAccessDenied);
    EXPECT_EQ(IniDocSave(doc.get(), dir.File("no such dir/a.ini")), kIniPathNotExaminable);
    EXPECT_EQ(IniDocSave(doc.get(), dir.File("plain file/a.ini")), kIniPathNotExaminable);
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("a directory")));
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"a directory", "plain file"}));
}

// One planned failure: the save step to fail, the errno it reports and the result that IniDocSave
// must return for it.
struct FaultCase {
    SaveStep step;
    int error;
    int result;
};

// The hook is told only the step, so the planned fault and the call count are kept in globals. Set
// both before a save, or the count still includes earlier calls.
FaultCase activeFault;
int faultCalls = 0;

// Returning 0 lets the step go on; another value makes it fail with that errno. Only calls for the
// planned step are counted, which proves that the save got that far.
int InjectFault(SaveStep step) {
    if (step != activeFault.step) return 0;
    ++faultCalls;
    return activeFault.error;
}

// Whatever step fails, the earlier file stays as it was and nothing else is left behind.
TEST_F(IniSaveTest, FailureAtAnyStepKeepsTheEarlierFile) {
    // The result depends on the step as well as on the errno: EACCES means access denied at Probe,
    // Write and Replace, but a failed temporary file at CreateTemp, where EIO gives the same
    // result.
    const FaultCase cases[] = {
        {SaveStep::Probe, EACCES, kIniAccessDenied},
        {SaveStep::Probe, EIO, kIniIoFailure},
        {SaveStep::CreateTemp, EACCES, kIniTempCreateFailed},
        {SaveStep::CreateTemp, EIO, kIniTempCreateFailed},
        {SaveStep::Write, ENOSPC, kIniDiskFull},
        {SaveStep::Write, EACCES, kIniAccessDenied},
        {SaveStep::Write, ENOMEM, kIniOutOfMemory},
        {SaveStep::Write, EIO, kIniIoFailure},
        {SaveStep::Sync, EIO, kIniIoFailure},
        {SaveStep::Close, EIO, kIniIoFailure},
        {SaveStep::Replace, EXDEV, kIniIoFailure},
        {SaveStep::Replace, EACCES, kIniAccessDenied},
        {SaveStep::Replace, ENOSPC, kIniDiskFull},
    };
    const std::string target = dir.File("settings.ini");
    lt::ini::SetSaveFaultHook(InjectFault);
    for (const FaultCase& c : cases) {
        activeFault = c;
        faultCalls = 0;
        // Written anew for each case, so damage done by one failure cannot carry over into the
        // next.
        IniTempDir::Write(target, kOldText);
        EXPECT_EQ(IniDocSave(doc.get(), target), c.result)
            << "step " << int(c.step) << " errno " << c.error;
        // Not compared with 1, because a denied CreateTemp is tried again under further names.
        EXPECT_GT(faultCalls, 0);
        EXPECT_EQ(IniTempDir::Read(target), kOldText) << "step " << int(c.step);
        EXPECT_EQ(dir.Names(), std::set<std::string>{"settings.ini"}) << "step " << int(c.step);
    }
    // A name denied more than 100 times gives up; one that exists is passed over.
    activeFault = {SaveStep::CreateTemp, EACCES, 0};
    faultCalls = 0;
    IniDocSave(doc.get(), target);
    // The first 100 denials each lead to another try and the 101st ends the save, long before the
    // 1000 names run out.
    EXPECT_EQ(faultCalls, 101);
}

TEST_F(IniSaveTest, MissingTargetIsCreatedOnlyOnSuccess) {
    const std::string target = dir.File("new.ini");
    // The fault comes at the replacement, when the temporary file has already been written and has
    // to be removed again. The 0 in the result field is not used; the expected result stands in
    // the check below.
    activeFault = {SaveStep::Replace, EIO, 0};
    lt::ini::SetSaveFaultHook(InjectFault);
    EXPECT_EQ(IniDocSave(doc.get(), target), kIniIoFailure);
    EXPECT_TRUE(dir.Names().empty());  // the probe file is gone again, and the temporary one
    // The same target must work once the fault is gone, so the failed attempt may leave nothing
    // that blocks a later save.
    lt::ini::SetSaveFaultHook(nullptr);
    EXPECT_EQ(IniDocSave(doc.get(), target), 0);
    EXPECT_EQ(IniTempDir::Read(target), NewText());
}

// ---- Files exchanged with Python's configparser (not under Wine) ----
#ifndef _WIN32

constexpr const char* kPython = "/usr/bin/python3";

// The script stands between single quotes for the shell, so neither it nor a path put into it may
// contain one; the Python code therefore uses double quotes. Error output is merged in, so a
// Python traceback becomes part of the compared text.
std::string RunPython(const std::string& script) {
    std::string command = std::string(kPython) + " -c '" + script + "' 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[512];
        size_t count;
        while ((count = fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, count);
        pclose(pipe);
    }
    return output;
}

class IniConfigParserTest : public IniSaveTest {
  protected:
    void SetUp() override {
        // The skip returns from SetUp before the base fixture is filled, and the test body does
        // not run. TearDown still does, which is harmless because it only clears the hook.
        if (access(kPython, X_OK) != 0) GTEST_SKIP() << kPython << " not installed";
        IniSaveTest::SetUp();
    }
};

TEST_F(IniConfigParserTest, ReadsWhatTheStoreWrote) {
    // BAUDRATE joins the section that SetUp began, so it is expected after the two items already
    // there. The empty string and the negative number cover values that are easily lost in
    // writing.
    IniDocPutInt(doc.get(), "CONNECTION", "BAUDRATE", 4);
    IniDocPutString(doc.get(), "CONNECTION", "IP History 1", "");
    IniDocPutInt(doc.get(), "APPLICATION", "Panel pos. y", -31);
    IniDocPutInt(doc.get(), "PARA1", "um-Slope", 1024);
    const std::string path = dir.File("out.ini");
    ASSERT_EQ(IniDocSave(doc.get(), path), 0);
    // strict=True makes configparser raise an error on duplicate sections or keys, optionxform =
    // str keeps the case of the keys, and without interpolation a percent sign has no special
    // meaning.
    std::string output = RunPython(
        "import configparser\n"
        "c = configparser.ConfigParser(interpolation=None, strict=True)\n"
        "c.optionxform = str\n"
        "c.read(\"" +
        path +
        "\")\n"
        "for s in c.sections():\n"
        "    for k, v in c[s].items(): print(s + \"|\" + k + \"|\" + v)\n");
    // Configparser does not strip quotes, so the output shows how the values stand in the file:
    // strings in quotes, even the empty one, and integers bare.
    EXPECT_EQ(output,
              "CONNECTION|COM Port|2\n"
              "CONNECTION|IP History 0|\"10.0.0.1\"\n"
              "CONNECTION|BAUDRATE|4\n"
              "CONNECTION|IP History 1|\"\"\n"
              "APPLICATION|Panel pos. y|-31\n"
              "PARA1|um-Slope|1024\n");
}

TEST_F(IniConfigParserTest, LoadsWhatConfigParserWrote) {
    const std::string path = dir.File("in.ini");
    std::string output = RunPython(
        "import configparser\n"
        "c = configparser.ConfigParser(interpolation=None)\n"
        "c.optionxform = str\n"
        "c[\"CONNECTION\"] = {\"COM Port\": \"7\", \"BAUDRATE\": \"3\", \"IP History 0\": "
        "\"10.1.2.3\"}\n"
        "c[\"PARA0\"] = {\"Power\": \"700\"}\n"
        "f = open(\"" +
        path +
        "\", \"w\", newline=\"\\n\")\n"
        "c.write(f)\n"
        "f.close()\n");
    // The script prints nothing when it works, so any text here is an error message from Python or
    // the shell.
    ASSERT_EQ(output, "");
    // Makes sure the file really has bare line feeds, unlike the CR LF text used elsewhere in
    // these tests.
    ASSERT_EQ(IniTempDir::Read(path).find('\r'), std::string::npos);
    IniDocPtr loaded(IniDocCreate());
    ASSERT_EQ(IniDocLoad(loaded.get(), path), 0);
    int32_t value = 0;
    // Names are asked for in a different case than the file has them, here and for para0 and
    // POWER, and must still be found.
    EXPECT_EQ(IniDocGetInt(loaded.get(), "CONNECTION", "Baudrate", &value), 1);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(IniDocGetInt(loaded.get(), "CONNECTION", "COM Port", &value), 1);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(IniDocGetInt(loaded.get(), "para0", "POWER", &value), 1);
    EXPECT_EQ(value, 700);
    char text[99];
    // Configparser wrote the address without quotes, and an unquoted string must read the same as
    // a quoted one.
    EXPECT_EQ(IniDocGetString(loaded.get(), "CONNECTION", "IP History 0", text, sizeof text), 1);
    EXPECT_STREQ(text, "10.1.2.3");
}

#endif

}  // namespace
