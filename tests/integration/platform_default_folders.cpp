// Where new files go by default: the program's directory when it can be written, else
// the documents folder, else home.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/default_folders.h"
#include "platform/testing.h"

namespace {

namespace fs = std::filesystem;

class DefaultFolders : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("lt-folders-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "home");
        fs::create_directories(root_ / "program");
        savedHome_ = std::getenv("HOME") ? std::getenv("HOME") : "";
        savedConfig_ = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
        setenv("HOME", Path("home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", Path("home/.config").c_str(), 1);
    }
    void TearDown() override {
        setenv("HOME", savedHome_.c_str(), 1);
        if (savedConfig_.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", savedConfig_.c_str(), 1);
        lt::testing::SetProjectDirForTests("");
        fs::remove_all(root_);
    }
    std::string Path(const char* sub) { return (root_ / sub).string(); }

  private:
    fs::path root_;
    std::string savedHome_;
    std::string savedConfig_;
};

TEST_F(DefaultFolders, ProgramDirectoryThenDocumentsThenHome) {
    lt::testing::SetProjectDirForTests(Path("program"));
    EXPECT_EQ(DefaultDataDir(), Path("program"));

    // A program directory nothing can be written to (here: one that is gone).
    lt::testing::SetProjectDirForTests(Path("gone"));
    EXPECT_EQ(DefaultDataDir(), Path("home"));
    fs::create_directories(Path("home/Documents"));
    EXPECT_EQ(DefaultDataDir(), Path("home/Documents"));
}

}  // namespace
