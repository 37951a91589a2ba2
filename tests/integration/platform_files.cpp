// Files of the runtime: atomic whole-file writes, appends that report failure, number
// files, file information and attributes, paths.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a fresh directory under the system's temporary one, so tests may count directory
// entries and use fixed file names.
class PlatformFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        // The random number keeps test processes that run at the same time out of each other's
        // directory.
        dir = fs::temp_directory_path() / ("lt-files-" + std::to_string(rd()));
        fs::create_directories(dir);
    }
    // Runs after a failed ASSERT too. remove_all deletes symbolic links themselves, not what they
    // point to, so a link to a device is harmless here.
    void TearDown() override { fs::remove_all(dir); }

    std::string Path(const char* name) const { return (dir / name).string(); }
    // Uses EXPECT because ASSERT needs a function that returns void; after a failed read the
    // caller still gets whatever is in the string.
    static std::string Read(const std::string& path) {
        std::string bytes;
        EXPECT_EQ(ReadWholeFile(path, &bytes), 0);
        return bytes;
    }

    fs::path dir;
};

// Files may grow to `bytes` at most while alive: writes beyond fail as on a full disk.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // By default SIGXFSZ ends the process. Ignored, it lets the write beyond the limit return
        // an error, so this comes before the limit is lowered.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        // Only the soft limit goes down: an unprivileged process could not raise a lowered hard
        // limit again in the destructor.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST_F(PlatformFiles, AtomicWriteReplacesTheWholeFileOrNothing) {
    const std::string path = Path("LT-Zazir.ini");
    ASSERT_EQ(WriteFileAtomically(path, "old contents\n"), 0);
    ASSERT_EQ(WriteFileAtomically(path, "new\n"), 0);
    EXPECT_EQ(Read(path), "new\n");
    {
        // 16 of the 4096 bytes fit, so the write fails part way, not at opening. The block ends
        // the limit before the checks below.
        const FileSizeLimit limit(16);
        EXPECT_LT(WriteFileAtomically(path, std::string(4096, 'x')), 0);
    }
    EXPECT_EQ(Read(path), "new\n") << "a failed write leaves the old file";
    // Counts the directory's entries: the target file must be the only one.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
        << "no temporary file left behind";
    EXPECT_LT(WriteFileAtomically(Path("no-such-dir/x.ini"), "x"), 0);
}

TEST_F(PlatformFiles, AtomicWriteLeavesWhatIsNotARegularFile) {
    const std::string fifo = Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The relative target is resolved from the link's own directory, so the link leads to the FIFO
    // above.
    fs::create_symlink("fifo", Path("link.ini"));
    EXPECT_EQ(WriteFileAtomically(fifo, "x"), -4);
    EXPECT_EQ(WriteFileAtomically(Path("link.ini"), "x"), -4);
    EXPECT_TRUE(fs::is_fifo(fifo));
    // is_symlink looks at the link itself, so a link replaced by a regular file would fail here.
    EXPECT_TRUE(fs::is_symlink(Path("link.ini")));
}

TEST_F(PlatformFiles, AppendReportsAFailedWrite) {
    const std::string path = Path("RECORD.DAT");
    ASSERT_EQ(AppendToFile(path, "1\t2\n"), 0);
    ASSERT_EQ(AppendToFile(path, "3\t4\n"), 0);
    EXPECT_EQ(Read(path), "1\t2\n3\t4\n");
    {
        // The file holds 8 bytes, so 4 of the row's 24 still fit: a partial write is possible, and
        // its bytes must not remain.
        const FileSizeLimit limit(12);
        EXPECT_LT(AppendToFile(path, "a row that does not fit\n"), 0);
    }
    EXPECT_EQ(Read(path), "1\t2\n3\t4\n") << "no torn row at the end";
    EXPECT_LT(AppendToFile(Path("no-such-dir/RECORD.DAT"), "x"), 0);
}

// A FIFO would block the read for ever, a device never end: only regular files are read.
TEST_F(PlatformFiles, ReadsOnlyRegularFilesOfBoundedSize) {
    const std::string fifo = Path("fifo.dat");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = Path("zero.dat");
    fs::create_symlink("/dev/zero", zero);
    const std::string large = Path("large.dat");
    // The temporary stream creates the empty file, and the comma passes on its path; resize_file
    // then extends it to one byte over the limit without writing the data.
    fs::resize_file((std::ofstream(large), large), kMaxReadFileSize + 1);
    for (const std::string& path : {fifo, zero, large}) {
        std::string bytes;
        EXPECT_EQ(ReadWholeFile(path, &bytes), -3) << path;
        std::vector<double> values;
        EXPECT_LT(FileToArray(path, &values, 10), 0) << path;
    }
}

TEST_F(PlatformFiles, FileToArrayReadsNumbersUpToTheFirstNonNumber) {
    struct Case {
        const char* text;
        int maxCount;
        int result;
        std::vector<double> values;
    };
    // A bad token gives -2 but keeps the numbers before it: "7 8abc" yields only 7, as the 8 does
    // not count on its own. Reaching maxCount is no error, and neither is an empty file.
    const Case cases[] = {
        {"1 2.5\n-3\t4e2\r\n", 10, 4, {1, 2.5, -3, 400}},
        {"1 2 3 4", 2, 2, {1, 2}},
        {"", 10, 0, {}},
        {"7 x 9", 10, -2, {7}},
        {"7 8abc", 10, -2, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = Path("XF-LINEAR.DAT");
        // Each case overwrites the same file, so a shorter text must leave nothing of the longer
        // one before it.
        ASSERT_EQ(WriteFileAtomically(path, c.text), 0);
        std::vector<double> values;
        EXPECT_EQ(FileToArray(path, &values, c.maxCount), c.result);
        EXPECT_EQ(values, c.values);
    }
    std::vector<double> values;
    EXPECT_LT(FileToArray(Path("missing.dat"), &values, 10), 0);
}

TEST_F(PlatformFiles, InfoAttributesAndPaths) {
    const std::string path = MakePathname(dir.string(), "T-VEK-PARA.ini");
    EXPECT_EQ(path, (dir / "T-VEK-PARA.ini").string());
    long size = -1;
    // A missing file is reported as 0 and an existing one as 1; neither is an error.
    EXPECT_EQ(GetFileInfo(path, &size), 0);
    WriteFileAtomically(path, "12345");
    EXPECT_EQ(GetFileInfo(path, &size), 1);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(HideFile(path), 0) << "a file system without the mark leaves the file as it is";
    EXPECT_LT(HideFile(Path("missing")), 0);
    EXPECT_EQ(DeleteFile(path), 0);
    EXPECT_EQ(GetFileInfo(path, &size), 0);
    EXPECT_LT(DeleteFile(path), 0);

    EXPECT_TRUE(IsDirectoryWritable(dir.string()));
    EXPECT_FALSE(IsDirectoryWritable(Path("no-such-dir")));
    std::string project;
    EXPECT_EQ(GetProjectDir(&project), 0);
    EXPECT_FALSE(project.empty());
    EXPECT_FALSE(UserConfigDir().empty());
}

}  // namespace
