#include "record/PlatformFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#endif

namespace ankora {

#ifdef Q_OS_WIN

bool PathTaken(const QString& path) {
    const std::wstring w = QDir::toNativeSeparators(path).toStdWString();
    return GetFileAttributesW(w.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool RenameNoReplace(const QString& from, const QString& to, QString* error) {
    const std::wstring a = QDir::toNativeSeparators(from).toStdWString();
    const std::wstring b = QDir::toNativeSeparators(to).toStdWString();
    // Without MOVEFILE_REPLACE_EXISTING and MOVEFILE_COPY_ALLOWED: no replace, no copy.
    if (MoveFileExW(a.c_str(), b.c_str(), 0)) return true;
    if (error) *error = qt_error_string(static_cast<int>(GetLastError()));
    return false;
}

#else

bool PathTaken(const QString& path) {
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool RenameNoReplace(const QString& from, const QString& to, QString* error) {
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
#if defined(SYS_renameat2)
    constexpr unsigned kNoReplace = 1;  // RENAME_NOREPLACE
    if (::syscall(SYS_renameat2, AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), kNoReplace) == 0)
        return true;
    // File systems without renameat2 say EINVAL or ENOSYS; link + unlink gives
    // the same guarantee there, since link never replaces.
    if (errno != EINVAL && errno != ENOSYS) {
        if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
#endif
    if (::link(a.constData(), b.constData()) != 0) {
        if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (::unlink(a.constData()) != 0) {
        const int saved = errno;
        ::unlink(b.constData());
        if (error) *error = QString::fromLocal8Bit(std::strerror(saved));
        return false;
    }
    return true;
}

#endif

}  // namespace ankora
