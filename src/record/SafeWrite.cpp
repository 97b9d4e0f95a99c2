#include "record/SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <atomic>

#include "record/PlatformFile.h"

namespace ankora {

namespace {
std::atomic<int64_t> g_failAfter{-1};
std::atomic<int> g_lockWaitMs{-1};

// ".ankora-" and six letters or digits: short, so that a name near the
// system's limit still has room beside it, and hidden on most desktops.
QString TemporaryNameBeside(const QString& target) {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString name = QStringLiteral(".ankora-");
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(kChars[QRandomGenerator::global()->bounded(36)]);
    return QFileInfo(target).dir().filePath(name);
}
}  // namespace

void InjectWriteFailureAfter(int64_t bytes) { g_failAfter = bytes; }

int WriteLockWaitMs() {
    const int ms = g_lockWaitMs.load();
    return ms < 0 ? kWriteLockWaitMs : ms;
}

void SetWriteLockWaitForTests(int ms) { g_lockWaitMs = ms; }

LockStatus LockForWriting(FileLock& lock, const QString& path) {
    switch (lock.Lock(path, WriteLockWaitMs())) {
        case FileLock::Result::Locked:
            return LockStatus::Locked;
        case FileLock::Result::Busy:
            return LockStatus::Busy;
        case FileLock::Result::CannotOpen:
            break;
    }
    return LockStatus::Missing;
}

// A file whose writes fail on request, and which remembers any write that
// failed, whether or not the writer looked at the result (a PDF or image
// writer may not).
class AtomicFile::CheckedFile : public QFile {
public:
    bool Failed() const { return failed_ || error() != QFileDevice::NoError; }

protected:
    qint64 writeData(const char* data, qint64 len) override {
        const int64_t limit = g_failAfter.load();
        if (limit >= 0 && written_ + len > limit) {
            setErrorString(QStringLiteral("写入失败（测试注入）"));
            failed_ = true;
            return -1;
        }
        const qint64 n = QFile::writeData(data, len);
        if (n != len) failed_ = true;
        if (n > 0) written_ += n;
        return n;
    }

private:
    int64_t written_ = 0;
    bool failed_ = false;
};

AtomicFile::AtomicFile(const QString& path) : target_(path) {}

AtomicFile::~AtomicFile() { Cancel(); }

bool AtomicFile::Open() {
    if (open_) return false;
    const QFileInfo existing(target_);
    // A link is replaced as an entry of its folder, so what it points to does
    // not matter; anything else must be a regular file that may be written.
    if (!existing.isSymLink() && PathTaken(target_)) {
        if (!existing.isFile()) {
            error_ = existing.isDir() ? QStringLiteral("目标是文件夹") : NotRegularText();
            return false;
        }
        if (!(existing.permissions() & QFileDevice::WriteOwner)) {
            error_ = QStringLiteral("目标文件只读");
            return false;
        }
    }
    for (int attempt = 0; attempt < 16 && !open_; ++attempt) {
        auto file = std::make_unique<CheckedFile>();
        const QString temp = TemporaryNameBeside(target_);
        const int fd = CreateNewFile(*file, temp);
        if (fd < 0) continue;
        file_ = std::move(file);
        tempPath_ = temp;
        descriptor_ = fd;
        open_ = true;
    }
    if (!open_) {
        error_ = QStringLiteral("无法在目标文件夹中创建临时文件");
        return false;
    }
    if (existing.isFile()) QFile::setPermissions(tempPath_, existing.permissions());
    return true;
}

bool AtomicFile::Write(const QByteArray& bytes) {
    if (!open_) return false;
    if (file_->write(bytes) != bytes.size()) {
        Cancel();
        return false;
    }
    return true;
}

QIODevice* AtomicFile::Device() { return file_.get(); }

bool AtomicFile::Commit() {
    if (!open_) return false;
    open_ = false;
    bool ok = file_->flush() && !file_->Failed();
    ok = ok && SyncToDisk(descriptor_);
    file_->close();
    ok = ok && file_->error() == QFileDevice::NoError;
    if (!ok) {
        error_ = file_->errorString();
        QFile::remove(tempPath_);
        return false;
    }
    if (!ReplaceEntry(tempPath_, target_, &error_)) {
        QFile::remove(tempPath_);
        return false;
    }
    return true;
}

void AtomicFile::Cancel() {
    if (!open_) return;
    open_ = false;
    file_->close();
    QFile::remove(tempPath_);
}

QString AtomicFile::ErrorString() const {
    return error_.isEmpty() && file_ ? file_->errorString() : error_;
}

bool ReadWritableFile(const QString& path, QByteArray& image) {
    QFile f;
    // A file marked read-only is refused even for an administrator, as the
    // instrument's users expect from the read-only attribute.
    if (QFileInfo::exists(path) && !(QFile::permissions(path) & QFileDevice::WriteOwner))
        return false;
    if (OpenRegularFile(f, path, QIODevice::ReadWrite) != OpenProblem::None) return false;
    image = f.readAll();
    return f.error() == QFileDevice::NoError;
}

bool ReadWholeFile(const QString& path, QByteArray& image) {
    QFile f;
    if (OpenRegularFile(f, path, QIODevice::ReadOnly) != OpenProblem::None) return false;
    image = f.readAll();
    return f.error() == QFileDevice::NoError;
}

bool ReplaceFile(const QString& path, const QByteArray& image) {
    AtomicFile out(path);
    return out.Open() && out.Write(image) && out.Commit();
}

}  // namespace ankora
