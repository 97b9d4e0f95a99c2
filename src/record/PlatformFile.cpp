#include "record/PlatformFile.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace ankora {

QString NotRegularText() { return QStringLiteral("不是普通文件"); }

#ifdef Q_OS_WIN

namespace {

std::wstring Native(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

bool PathTaken(const QString& path) {
    return GetFileAttributesW(Native(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool RenameNoReplace(const QString& from, const QString& to, QString* error) {
    // Without MOVEFILE_REPLACE_EXISTING and MOVEFILE_COPY_ALLOWED: no replace, no copy.
    if (MoveFileExW(Native(from).c_str(), Native(to).c_str(), 0)) return true;
    if (error) *error = qt_error_string(static_cast<int>(GetLastError()));
    return false;
}

OpenProblem OpenRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode) {
    const std::wstring name = Native(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return OpenProblem::CannotOpen;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return OpenProblem::NotRegular;
    const bool write = mode & QIODevice::WriteOnly;
    HANDLE h = CreateFileW(name.c_str(), GENERIC_READ | (write ? GENERIC_WRITE : 0), kShareAll,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return OpenProblem::CannotOpen;
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        return OpenProblem::NotRegular;
    }
    const int fd =
        _open_osfhandle(reinterpret_cast<intptr_t>(h), (write ? _O_RDWR : _O_RDONLY) | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        return OpenProblem::CannotOpen;
    }
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        _close(fd);
        return OpenProblem::CannotOpen;
    }
    return OpenProblem::None;
}

#else

namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

QString ErrnoText(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

int OpenNoWait(const QByteArray& name, int access) {
    int fd = -1;
    do {
        fd = ::open(name.constData(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool IsRegular(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool PathTaken(const QString& path) {
    struct stat st;
    return ::lstat(Native(path).constData(), &st) == 0;
}

bool RenameNoReplace(const QString& from, const QString& to, QString* error) {
    const QByteArray a = Native(from);
    const QByteArray b = Native(to);
#if defined(SYS_renameat2)
    constexpr unsigned kNoReplace = 1;  // RENAME_NOREPLACE
    if (::syscall(SYS_renameat2, AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), kNoReplace) == 0)
        return true;
    // File systems without renameat2 say EINVAL or ENOSYS; link + unlink gives
    // the same guarantee there, since link never replaces.
    if (errno != EINVAL && errno != ENOSYS) {
        if (error) *error = ErrnoText(errno);
        return false;
    }
#endif
    if (::link(a.constData(), b.constData()) != 0) {
        if (error) *error = ErrnoText(errno);
        return false;
    }
    if (::unlink(a.constData()) != 0) {
        const int saved = errno;
        ::unlink(b.constData());
        if (error) *error = ErrnoText(saved);
        return false;
    }
    return true;
}

OpenProblem OpenRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode) {
    const QByteArray name = Native(path);
    // Looked at before opening: opening some devices already does something.
    struct stat st;
    if (::stat(name.constData(), &st) != 0) return OpenProblem::CannotOpen;
    if (!S_ISREG(st.st_mode)) return OpenProblem::NotRegular;
    const int fd = OpenNoWait(name, (mode & QIODevice::WriteOnly) ? O_RDWR : O_RDONLY);
    if (fd < 0) return OpenProblem::CannotOpen;
    // And after: the name may have been given to a pipe in between.
    if (!IsRegular(fd)) {
        ::close(fd);
        return OpenProblem::NotRegular;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return OpenProblem::CannotOpen;
    }
    return OpenProblem::None;
}

#endif

}  // namespace ankora
