#include "record/PlatformFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <QFileInfo>
#include <map>
#include <mutex>
#include <vector>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace ankora {

QString NotRegularText() { return QStringLiteral("不是普通文件"); }

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kLockPoll = std::chrono::milliseconds(20);

}  // namespace

namespace {

// Empties and removes a folder; a link inside is removed as a link.
bool RemoveTree(const QString& folder) {
    bool ok = true;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries) {
        const QString path = e.absoluteFilePath();
        if (e.isSymLink() || e.isJunction()) {
            ok = (QFile::remove(path) || QDir().rmdir(path)) && ok;
        } else if (e.isDir()) {
            ok = RemoveTree(path) && ok;
        } else {
            ok = QFile::remove(path) && ok;
        }
    }
    return QDir().rmdir(folder) && ok;
}

}  // namespace

int RemoveFoldersOfEndedProcesses(const QString& parent, const QString& prefix) {
    const QRegularExpression name(
        QStringLiteral("^%1([0-9]{1,10})-[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(prefix)));
    int removed = 0;
    // NoSymLinks: a link under such a name is not one of our folders.
    const QFileInfoList entries = QDir(parent).entryInfoList(
        {prefix + QLatin1Char('*')},
        QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries) {
        const QRegularExpressionMatch m = name.match(e.fileName());
        if (!m.hasMatch() || e.isSymLink() || e.isJunction()) continue;
        const int64_t pid = m.captured(1).toLongLong();
        if (pid == QCoreApplication::applicationPid() || ProcessRunning(pid)) continue;
        if (RemoveTree(e.absoluteFilePath())) ++removed;
    }
    return removed;
}

#ifdef Q_OS_WIN

std::wstring WindowsPath(const QString& path) {
    QString p = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    // The Windows API takes paths of MAX_PATH characters and more only in their
    // \\?\ form (Qt's own file calls add it themselves).
    if (p.size() >= MAX_PATH - 12 && !p.startsWith(QLatin1String("\\\\?\\"))) {
        p = p.startsWith(QLatin1String("\\\\")) ? QLatin1String("\\\\?\\UNC\\") + p.mid(2)
                                                : QLatin1String("\\\\?\\") + p;
    }
    return p.toStdWString();
}

namespace {

std::wstring Native(const QString& path) { return WindowsPath(path); }

// The locks this process holds, by path. Before Windows 10's POSIX rename (and
// under Wine) no file can be replaced while any handle to it is open, our own
// lock's included: the replace closes that handle itself, at the last moment.
std::mutex gHeldMutex;
std::map<std::wstring, FileLock*> gHeld;

std::wstring HeldKey(const QString& path) {
    std::wstring key = Native(path);
    CharLowerBuffW(key.data(), static_cast<DWORD>(key.size()));
    return key;
}

void ReleaseOwnLock(const QString& path) {
    FileLock* lock = nullptr;
    {
        const std::lock_guard<std::mutex> guard(gHeldMutex);
        const auto it = gHeld.find(HeldKey(path));
        if (it != gHeld.end()) lock = it->second;
    }
    if (lock) lock->Unlock();
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// LockFileEx locks are mandatory for the bytes they cover: lock one byte far
// past any data, so that reading the file is never refused.
OVERLAPPED LockRegion() {
    OVERLAPPED o{};
    o.Offset = 0;
    o.OffsetHigh = 0x7FFFFFFF;
    return o;
}

bool SameFile(HANDLE held, const std::wstring& path) {
    HANDLE now = CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (now == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    const bool same = GetFileInformationByHandle(held, &a) && GetFileInformationByHandle(now, &b) &&
                      a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
                      a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
    CloseHandle(now);
    return same;
}

// A rename with the system's POSIX semantics (Windows 10 1709 and later),
// which replaces the old file even while handles shared for deletion keep it
// open, as a writer's own lock does. False where the system lacks it.
bool RenameReplacingOpenFile(const QString& from, const QString& to) {
    HANDLE h = CreateFileW(Native(from).c_str(), DELETE | SYNCHRONIZE, kShareAll, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const std::wstring target = Native(QFileInfo(to).absoluteFilePath());
    const DWORD nameBytes = static_cast<DWORD>(target.size() * sizeof(wchar_t));
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes, 0);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    // Spelled out: the SDK declares them only when built for Windows 10 1709 and later.
    constexpr DWORD kReplaceIfExists = 0x1, kPosixSemantics = 0x2;
    constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
    const DWORD flags = kReplaceIfExists | kPosixSemantics;
    std::memcpy(buffer.data(), &flags, sizeof flags);  // the first member, whatever its name
    info->RootDirectory = nullptr;
    info->FileNameLength = nameBytes;
    std::memcpy(info->FileName, target.c_str(), nameBytes);
    const bool ok =
        SetFileInformationByHandle(h, kFileRenameInfoEx, info, static_cast<DWORD>(buffer.size()));
    CloseHandle(h);
    return ok;
}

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

int CreateNewFile(QFile& file, const QString& path) {
    HANDLE h = CreateFileW(Native(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return -1;
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        DeleteFileW(Native(path).c_str());
        return -1;
    }
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        _close(fd);
        DeleteFileW(Native(path).c_str());
        return -1;
    }
    return fd;
}

bool SyncToDisk(int descriptor) {
    const auto h = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    if (h == INVALID_HANDLE_VALUE) return false;
    if (FlushFileBuffers(h)) return true;
    const DWORD e = GetLastError();
    return e != ERROR_DISK_FULL && e != ERROR_HANDLE_DISK_FULL && e != ERROR_WRITE_FAULT;
}

bool ReplaceEntry(const QString& from, const QString& to, QString* error) {
    if (RenameReplacingOpenFile(from, to)) return true;
    ReleaseOwnLock(to);
    // Another writer polling for the lock opens the file for a moment: try again.
    DWORD e = 0;
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (MoveFileExW(Native(from).c_str(), Native(to).c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        e = GetLastError();
        if (e != ERROR_ACCESS_DENIED && e != ERROR_SHARING_VIOLATION) break;
        std::this_thread::sleep_for(kLockPoll);
    }
    if (error) *error = qt_error_string(static_cast<int>(e));
    return false;
}

FileLock::~FileLock() { Unlock(); }

void FileLock::Unlock() {
    if (handle_ == kNone) return;
    {
        const std::lock_guard<std::mutex> guard(gHeldMutex);
        for (auto it = gHeld.begin(); it != gHeld.end(); ++it) {
            if (it->second == this) {
                gHeld.erase(it);
                break;
            }
        }
    }
    const auto h = reinterpret_cast<HANDLE>(handle_);
    OVERLAPPED region = LockRegion();
    UnlockFileEx(h, 0, 1, 0, &region);
    CloseHandle(h);
    handle_ = kNone;
}

FileLock::Result FileLock::Lock(const QString& path, int waitMs) {
    Unlock();
    const std::wstring name = Native(path);
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        // Shared for everything, deletion included, and closed between polls,
        // so that the holder can replace the file while a writer waits.
        HANDLE h = CreateFileW(name.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD e = GetLastError();
            if (e != ERROR_ACCESS_DENIED && e != ERROR_SHARING_VIOLATION) return Result::CannotOpen;
            if (Clock::now() >= deadline) return Result::Busy;
            std::this_thread::sleep_for(kLockPoll);
            continue;
        }
        if (GetFileType(h) != FILE_TYPE_DISK) {
            CloseHandle(h);
            return Result::CannotOpen;
        }
        OVERLAPPED region = LockRegion();
        if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &region)) {
            if (SameFile(h, name)) {
                handle_ = reinterpret_cast<intptr_t>(h);
                const std::lock_guard<std::mutex> guard(gHeldMutex);
                gHeld[HeldKey(path)] = this;
                return Result::Locked;
            }
            OVERLAPPED again = LockRegion();
            UnlockFileEx(h, 0, 1, 0, &again);
            CloseHandle(h);
        } else {
            const DWORD e = GetLastError();
            CloseHandle(h);
            if (e != ERROR_LOCK_VIOLATION) return Result::CannotOpen;
        }
        if (Clock::now() >= deadline) return Result::Busy;
        std::this_thread::sleep_for(kLockPoll);
    }
}

bool ProcessRunning(int64_t pid) {
    if (pid <= 0 || pid > 0xFFFFFFFFLL) return false;
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!h) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
    CloseHandle(h);
    return running;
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

int CreateNewFile(QFile& file, const QString& path) {
    const QByteArray name = Native(path);
    int fd = -1;
    do {
        // O_EXCL: never through a link, never over anything.
        fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(name.constData());
        return -1;
    }
    return fd;
}

bool SyncToDisk(int descriptor) {
    int r = 0;
    do {
        r = ::fsync(descriptor);
    } while (r != 0 && errno == EINTR);
    // A file system that cannot sync (EINVAL, EROFS ...) keeps what it has;
    // these say the data is not stored.
    return r == 0 || (errno != EIO && errno != ENOSPC && errno != EDQUOT);
}

bool ReplaceEntry(const QString& from, const QString& to, QString* error) {
    if (::rename(Native(from).constData(), Native(to).constData()) == 0) return true;
    if (error) *error = ErrnoText(errno);
    return false;
}

FileLock::~FileLock() { Unlock(); }

void FileLock::Unlock() {
    if (handle_ == kNone) return;
    ::close(static_cast<int>(handle_));  // ends the lock
    handle_ = kNone;
}

FileLock::Result FileLock::Lock(const QString& path, int waitMs) {
    Unlock();
    const QByteArray name = Native(path);
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        struct stat st;
        if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return Result::CannotOpen;
        const int fd = OpenNoWait(name, O_RDONLY);
        if (fd < 0) return Result::CannotOpen;
        // flock, not fcntl: its lock belongs to this descriptor, so closing
        // another descriptor of the file (a read) does not end it, and a second
        // lock within one program waits like one from another program.
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int e = errno;
            if (e == EINTR) continue;
            if (e == ENOLCK || e == EOPNOTSUPP || e == ENOSYS) {
                // A file system without locks: write as before rather than never.
                handle_ = fd;
                return Result::Locked;
            }
            if (e != EWOULDBLOCK || Clock::now() >= deadline) {
                ::close(fd);
                return e == EWOULDBLOCK ? Result::Busy : Result::CannotOpen;
            }
            std::this_thread::sleep_for(kLockPoll);
        }
        // The holder may have replaced the file while we waited: lock the new one.
        struct stat held, now;
        if (::fstat(fd, &held) == 0 && ::stat(name.constData(), &now) == 0 &&
            held.st_dev == now.st_dev && held.st_ino == now.st_ino) {
            handle_ = fd;
            return Result::Locked;
        }
        ::close(fd);
        if (Clock::now() >= deadline) return Result::Busy;
    }
}

bool ProcessRunning(int64_t pid) {
    if (pid <= 0 || pid != static_cast<pid_t>(pid)) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

#endif

}  // namespace ankora
