// An existing output file is replaced only when the user says so: asked on a terminal,
// by --force in a script.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/lt_cli/cli.h"

namespace cli {

namespace {

bool AnsweredYes() {
    std::string answer;
    if (!std::getline(std::cin, answer)) return false;
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes";
}

}  // namespace

int MayWrite(const std::string& path, bool force) {
    std::error_code error;
    if (force || !std::filesystem::exists(std::filesystem::symlink_status(path, error)))
        return kDone;
    if (!::isatty(STDIN_FILENO))
        return Fail(kUsageOrPort, path + " already exists (--force overwrites it)");
    std::fprintf(stderr, "lt-cli: %s already exists - overwrite? [y/N] ", path.c_str());
    std::fflush(stderr);
    if (AnsweredYes()) return kDone;
    return Fail(kUsageOrPort, path + " kept, nothing written");
}

}  // namespace cli
