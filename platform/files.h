// Files and paths.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Directory of the running program.
int GetProjectDir(std::string* dir);
std::string MakePathname(const std::string& dir, const std::string& file);
// 1 when the file exists (size in *size), 0 when not, negative on error.
int GetFileInfo(const std::string& path, long* size);
int DeleteFile(const std::string& path);
// Marks the file hidden where the file system keeps such a mark (Windows); 0, or negative
// when the file is missing or the mark cannot be set.
int HideFile(const std::string& path);
// Whole-file access. ReadWholeFile: 0 or negative (-3: not a regular file of at most
// kMaxReadFileSize bytes). WriteFileAtomically: temporary file
// beside the target, flushed, synced, renamed over it; the old file stays on failure
// (-4: what is there, or what a link leads to, is not a regular file and is left alone).
inline constexpr long long kMaxReadFileSize = 16LL * 1024 * 1024;
int ReadWholeFile(const std::string& path, std::string* bytes);
int WriteFileAtomically(const std::string& path, std::string_view bytes);
// Appends bytes; 0 or negative on failure (disk full, file gone), after which the file
// is cut back to its old length.
int AppendToFile(const std::string& path, std::string_view bytes);
// Reads whitespace-separated decimal numbers of an ASCII file (at most maxCount);
// returns the count read, or negative when the file cannot be read. A token that is no
// number ends the read with -2.
int FileToArray(const std::string& path, std::vector<double>* values, int maxCount);
// True when a file can be created in `dir`.
bool IsDirectoryWritable(const std::string& dir);
// The user's configuration directory for this program (created when missing).
std::string UserConfigDir();
