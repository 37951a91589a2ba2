// INI text store: an INI file held in memory, read from and written to disk.
//
// Callers use one of two patterns: create, put values, save, dispose; or create, load,
// get values, dispose. Sections and items keep the order in which they were put or met.
// Names (sections and tags) match without regard to letter case or surrounding blanks;
// the first match wins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct IniDoc;

// Result codes (0 is success).
inline constexpr int kIniOutOfMemory = -12;
inline constexpr int kIniNoDocument = -65;
inline constexpr int kIniPathNotExaminable = -91;
inline constexpr int kIniIoFailure = -93;
inline constexpr int kIniAccessDenied = -95;
inline constexpr int kIniDiskFull = -97;
inline constexpr int kIniOpenFailed = -5001;
inline constexpr int kIniReadFailed = -5002;
inline constexpr int kIniNoTempName = -5003;
inline constexpr int kIniTempCreateFailed = -5004;
inline constexpr int kIniNotAFile = -5005;  // a FIFO, a device, a folder, or too large
inline constexpr int kIniInvalidInteger = -5021;

// Written value lines carry at most this many value characters; longer values are
// split over numbered continuation lines ("Tag Line0001", "Tag Line0002", ...).
inline constexpr size_t kIniValueLineLength = 80;
// A file line counts up to this many characters; the rest is dropped.
inline constexpr size_t kIniMaxLineLength = 1024;
// Section names and tags read from a file, and tags written, are cut to this length.
inline constexpr size_t kIniMaxNameLength = 255;

// A new empty document, or nullptr when memory is exhausted.
IniDoc* IniDocCreate();
// Frees the document and everything in it; nullptr is ignored.
void IniDocDispose(IniDoc* doc);

// Largest file IniDocLoad reads.
inline constexpr long long kIniMaxFileSize = 16LL * 1024 * 1024;

// Reads the file at `path` and appends its sections. 0, or kIniOpenFailed /
// kIniReadFailed / kIniNotAFile (not a regular file of at most kIniMaxFileSize bytes;
// then the document holds nothing of the file). Content never fails.
int IniDocLoad(IniDoc* doc, const std::string& path);
// The same, keeping only the sections named in `keep` (names match as everywhere): the
// file's other sections take no memory, however large they are.
int IniDocLoad(IniDoc* doc, const std::string& path, const std::vector<std::string>& keep);
// The same from bytes already in memory.
int IniDocLoadBytes(IniDoc* doc, std::string_view bytes);
// Writes the document to `path`, replacing the file in one step: the old file stays as
// it was when anything fails. 0, or a negative code.
int IniDocSave(const IniDoc* doc, const std::string& path);

// The meaning of a negative result of this store, as words that follow a file's name
// ("is not a regular file ...", "cannot be written: the disk is full.").
std::string IniErrorText(int code);

// Puts replace every item of the same tag (in its first place) or append a new one;
// a missing section is appended. 0, or a negative code.
int IniDocPutInt(IniDoc* doc, std::string_view section, std::string_view tag, int32_t value);
int IniDocPutString(IniDoc* doc, std::string_view section, std::string_view tag,
                    std::string_view text);
// nullptr counts as the empty text.
int IniDocPutString(IniDoc* doc, std::string_view section, std::string_view tag, const char* text);

// 1: found and a valid integer, stored in *value; 0: missing, empty or blank, nothing
// stored; kIniInvalidInteger: not a valid signed 32-bit integer, nothing stored.
int IniDocGetInt(const IniDoc* doc, std::string_view section, std::string_view tag, int32_t* value);
// 1: found, `buffer` holds the unescaped value cut to size - 1 bytes; 0: missing,
// `buffer` holds the empty string. The buffer is always terminated when size > 0.
int IniDocGetString(const IniDoc* doc, std::string_view section, std::string_view tag, char* buffer,
                    size_t size);

// Owner for the create ... dispose pattern.
struct IniDocDisposer {
    void operator()(IniDoc* doc) const { IniDocDispose(doc); }
};
using IniDocPtr = std::unique_ptr<IniDoc, IniDocDisposer>;
