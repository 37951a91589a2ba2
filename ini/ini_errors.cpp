// What the store's error codes mean, in words to follow a file's name in a message.
#include <string>

#include "ini/inifile.h"

std::string IniErrorText(int code) {
    switch (code) {
        // Loading gives this code both for a path that is no regular file and for one over
        // kIniMaxFileSize, so the text names both.
        case kIniNotAFile:
            return "is not a regular file (a FIFO, a device or a folder), or is too large.";
        case kIniOpenFailed:
            return "cannot be opened.";
        case kIniReadFailed:
            return "cannot be read.";
        case kIniAccessDenied:
            return "may not be written (no permission, read-only, or a folder).";
        case kIniDiskFull:
            return "cannot be written: the disk is full.";
        case kIniPathNotExaminable:
            return "cannot be written: its folder does not exist.";
        // Running out of names and failing to create one read the same to the user.
        case kIniNoTempName:
        case kIniTempCreateFailed:
            return "cannot be written: no temporary file can be made beside it.";
        case kIniOutOfMemory:
            return "cannot be handled: out of memory.";
        // The number tells apart codes without words of their own, such as kIniIoFailure and
        // kIniNoDocument.
        default:
            return "cannot be read or written (error " + std::to_string(code) + ").";
    }
}
