#pragma once

#include <QIODevice>
#include <QString>
#include <cstdint>

class QFile;

#ifdef Q_OS_WIN
#include <string>
#endif

namespace ankora {

// True when anything at all sits at path, a dangling symbolic link included.
bool PathTaken(const QString& path);

// Renames from to a new name in one step without ever replacing what is at
// the new name (a file, a link, or one that appears meanwhile) and without a
// copy fallback that could write through a link. On failure, error says why.
bool RenameNoReplace(const QString& from, const QString& to, QString* error);

enum class OpenProblem { None, CannotOpen, NotRegular };

// Opens the existing regular file at path (a link to one included) with mode,
// ReadOnly or ReadWrite. A pipe, a device, a socket or a folder under a test
// file's name is refused before anything could wait on it.
OpenProblem OpenRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode);

// Why OpenProblem::NotRegular.
QString NotRegularText();

// Creates the file at path for writing; fails when anything is there, a link
// included. Returns the descriptor file was opened on (for SyncToDisk), or -1.
int CreateNewFile(QFile& file, const QString& path);

// Asks the system to put what was written on the descriptor on the disk;
// false when it reports that the data could not be stored.
bool SyncToDisk(int descriptor);

// Puts the file from in place of to in one step. Whatever is at to is
// replaced as an entry of its folder: a link there is replaced, never its target.
bool ReplaceEntry(const QString& from, const QString& to, QString* error);

// An advisory lock on a test file, held by a program while it reads and
// rewrites the file, so that two writers never interleave. Readers ignore it.
// The lock is taken on the file itself, not beside it; since writers replace
// the file, a lock on a file that was replaced meanwhile is taken again.
// Where the system cannot replace a file that has open handles (Windows before
// its POSIX rename, Wine), the replace lets go of this process's lock on it at
// the last moment.
class FileLock {
public:
    enum class Result { Locked, Busy, CannotOpen };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Waits at most waitMs for the lock of the existing regular file at path.
    Result Lock(const QString& path, int waitMs);
    void Unlock();
    bool Held() const { return handle_ != kNone; }

private:
    static constexpr intptr_t kNone = -1;
    intptr_t handle_ = kNone;  // a descriptor, or a Windows handle
};

// True while a process with that id runs (or one we may not look at).
bool ProcessRunning(int64_t pid);

// Removes the folders in parent named prefix, a process id, "-" and six
// letters or digits, whose process no longer runs: what a killed program
// left. Links are never followed, neither to such a folder nor inside one.
// Returns how many were removed.
int RemoveFoldersOfEndedProcesses(const QString& parent, const QString& prefix);

#ifdef Q_OS_WIN
// path as the Windows API takes it: absolute, backslashes, long paths in their
// \\?\ form.
std::wstring WindowsPath(const QString& path);
#endif

}  // namespace ankora
