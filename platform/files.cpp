// Files and paths of files.h.
#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "platform/testing.h"

#ifdef _WIN32
#include <windows.h>
#undef DeleteFile
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

std::string& ProjectDirOverride() {
    static std::string dir;
    return dir;
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

int GetProjectDir(std::string* dir) {
    if (!ProjectDirOverride().empty()) {
        *dir = ProjectDirOverride();
        return 0;
    }
    if (!QCoreApplication::instance()) return -1;
    *dir = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString();
    return 0;
}

std::string MakePathname(const std::string& dir, const std::string& file) {
    if (dir.empty()) return file;
    const char last = dir.back();
    if (last == '/' || last == '\\') return dir + file;
    return dir + static_cast<char>(QDir::separator().toLatin1()) + file;
}

int GetFileInfo(const std::string& path, long* size) {
    const QFileInfo info(Q(path));
    if (!info.exists() || !info.isFile()) {
        if (size) *size = 0;
        return 0;
    }
    if (size) *size = static_cast<long>(info.size());
    return 1;
}

int DeleteFile(const std::string& path) {
    QFile file(Q(path));
    if (!file.exists()) return -1;
    return file.remove() ? 0 : -6;
}

int HideFile(const std::string& path) {
    const QString name = Q(path);
    if (!QFileInfo::exists(name)) return -1;
#ifdef _WIN32
    const std::wstring wide = name.toStdWString();
    const DWORD attrs = GetFileAttributesW(wide.c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES) return -1;
    if (!SetFileAttributesW(wide.c_str(), attrs | FILE_ATTRIBUTE_HIDDEN)) return -6;
#endif
    return 0;
}

int ReadWholeFile(const std::string& path, std::string* bytes) {
    // A FIFO would wait for a writer and a device may never end: regular files only.
    if (!QFileInfo(Q(path)).isFile()) return QFileInfo::exists(Q(path)) ? -3 : -1;
    QFile file(Q(path));
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray data = file.read(kMaxReadFileSize + 1);
    if (file.error() != QFileDevice::NoError) return -2;
    if (data.size() > kMaxReadFileSize) return -3;
    bytes->assign(data.constData(), static_cast<size_t>(data.size()));
    return 0;
}

int WriteFileAtomically(const std::string& path, std::string_view bytes) {
    // QSaveFile writes a temporary file beside the target, syncs it and renames it over
    // the target; on any failure the target keeps its old contents. Unbuffered: an error
    // of a buffered flush at commit time would go unnoticed and commit a truncated file.
    // The rename would put a file in place of a device node or FIFO: never replace one.
    const QFileInfo target(Q(path));
    if (target.exists() && !target.isFile()) return -4;
    QSaveFile file(Q(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return -1;
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size())) {
        file.cancelWriting();
        file.commit();
        return -2;
    }
    return file.commit() ? 0 : -3;
}

#ifndef _WIN32
// Open, write, close: a QFile asks for the file's status three times more, for every row of
// a recording. A piece of `bytes` that did get written is cut off again.
int AppendToFile(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    bool whole = written == bytes.size();
    struct stat status {};
    if (!whole && written > 0 && ::fstat(fd, &status) == 0) {
        // Should the cut fail as well, the caller still learns that the row is not whole.
        [[maybe_unused]] const int cut =
            ::ftruncate(fd, status.st_size - static_cast<off_t>(written));
    }
    // A file system that writes on close (a network share) reports its failure here.
    if (::close(fd) != 0) whole = false;
    return whole ? 0 : -2;
}
#else
int AppendToFile(const std::string& path, std::string_view bytes) {
    QFile file(Q(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return -1;
    const qint64 before = file.size();
    const bool written = file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                         static_cast<qint64>(bytes.size());
    if (written && file.error() == QFileDevice::NoError) return 0;
    // No torn piece stays at the end (a reader would take half a row for a sample).
    file.resize(before);
    return -2;
}
#endif

int FileToArray(const std::string& path, std::vector<double>* values, int maxCount) {
    std::string text;
    if (ReadWholeFile(path, &text) < 0) return -1;
    values->clear();
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (static_cast<int>(values->size()) < maxCount) {
        while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
        if (p >= end) break;
        char* next = nullptr;
        errno = 0;
        const double v = std::strtod(p, &next);
        // A token must be a number up to the next white space.
        if (next == p || (next < end && !std::isspace(static_cast<unsigned char>(*next))))
            return -2;
        values->push_back(v);
        p = next;
    }
    return static_cast<int>(values->size());
}

bool IsDirectoryWritable(const std::string& dir) {
    QTemporaryFile probe(Q(dir) + QStringLiteral("/.write-probe-XXXXXX"));
    return probe.open();
}

std::string UserConfigDir() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (dir.isEmpty()) return {};
    QDir().mkpath(dir);
    return QDir::toNativeSeparators(dir).toStdString();
}

namespace lt::testing {

void SetProjectDirForTests(const std::string& dir) {
    ProjectDirOverride() = dir;
}

}  // namespace lt::testing
