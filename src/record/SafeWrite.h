#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

class QIODevice;

namespace ankora {

class FileLock;

// What the program says when a file cannot be written, whatever the cause.
inline QString CannotCreateFileMessage() { return QStringLiteral("无法创建文件"); }

// What it says when another program is writing the file and does not finish in time.
inline QString FileBusyMessage() {
    return QStringLiteral("文件正被另一程序写入，未保存。请稍后再试。");
}

// How long a writer waits for another one to finish with a test file.
inline constexpr int kWriteLockWaitMs = 3000;
// The wait in force: kWriteLockWaitMs unless a test set another one.
int WriteLockWaitMs();
void SetWriteLockWaitForTests(int ms);  // a negative value restores the default

enum class LockStatus { Locked, Busy, Missing };
// Takes the write lock of the test file at path, waiting WriteLockWaitMs().
// Missing: there is no regular file to lock (nothing to protect).
LockStatus LockForWriting(FileLock& lock, const QString& path);

// Reads the whole of an existing regular file that may also be written (a
// read-only or missing file fails). Returns false when it cannot.
bool ReadWritableFile(const QString& path, QByteArray& image);

// Reads the whole of an existing regular file.
bool ReadWholeFile(const QString& path, QByteArray& image);

// A file written in full or not at all: everything goes to a temporary file
// with a short name in the target's folder (so that the longest names still
// work), which replaces the target only when every byte reached the disk. Any
// failure on the way (a full disk included, which a buffered write reports
// only at the flush) cancels the write and leaves the old file. A link at the
// target is replaced by the file, never written through; a folder, a pipe or
// a device there, or a read-only file, is refused.
class AtomicFile {
public:
    explicit AtomicFile(const QString& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool Open();
    bool Write(const QByteArray& bytes);
    // For writers that take a device (PDF, images); its writes are checked too.
    QIODevice* Device();
    // Flushes, checks and replaces the target; false (and nothing replaced) on any error.
    bool Commit();
    void Cancel();
    QString ErrorString() const;

private:
    class CheckedFile;
    QString target_;
    QString tempPath_;
    std::unique_ptr<CheckedFile> file_;
    int descriptor_ = -1;
    bool open_ = false;
    QString error_;
};

// Replaces the file at path with image through an AtomicFile.
bool ReplaceFile(const QString& path, const QByteArray& image);

// Tests make every checked write fail once this many bytes went through (a
// negative value ends it), to show that no writer reports success then.
void InjectWriteFailureAfter(int64_t bytes);

}  // namespace ankora
