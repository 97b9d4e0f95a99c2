#include "record/SafeWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <atomic>

#include "record/PlatformFile.h"

namespace ankora {

namespace {
std::atomic<int64_t> g_failAfter{-1};
}  // namespace

void InjectWriteFailureAfter(int64_t bytes) { g_failAfter = bytes; }

// QSaveFile whose writes fail on request. Qt 6.4 commits even when the final
// flush failed, so Commit checks the flush itself before committing.
class AtomicFile::CheckedSaveFile : public QSaveFile {
public:
    using QSaveFile::QSaveFile;
    // A write that failed, whether or not the writer looked at the result
    // (a PDF or image writer may not).
    bool Failed() const { return failed_ || error() != QFileDevice::NoError; }

protected:
    qint64 writeData(const char* data, qint64 len) override {
        const int64_t limit = g_failAfter.load();
        if (limit >= 0 && written_ + len > limit) {
            setErrorString(QStringLiteral("写入失败（测试注入）"));
            failed_ = true;
            return -1;
        }
        const qint64 n = QSaveFile::writeData(data, len);
        if (n != len) failed_ = true;
        if (n > 0) written_ += n;
        return n;
    }

private:
    int64_t written_ = 0;
    bool failed_ = false;
};

AtomicFile::AtomicFile(const QString& path) : file_(std::make_unique<CheckedSaveFile>(path)) {}

AtomicFile::~AtomicFile() {
    if (open_) file_->cancelWriting();
}

bool AtomicFile::Open() {
    open_ = file_->open(QIODevice::WriteOnly);
    return open_;
}

bool AtomicFile::Write(const QByteArray& bytes) {
    if (!open_) return false;
    if (file_->write(bytes) != bytes.size()) {
        file_->cancelWriting();
        return false;
    }
    return true;
}

QIODevice* AtomicFile::Device() { return file_.get(); }

bool AtomicFile::Commit() {
    if (!open_) return false;
    open_ = false;
    if (!file_->flush() || file_->Failed()) {
        file_->cancelWriting();
        file_->commit();  // closes and removes the temporary file
        return false;
    }
    return file_->commit();
}

void AtomicFile::Cancel() {
    if (!open_) return;
    open_ = false;
    file_->cancelWriting();
    file_->commit();
}

QString AtomicFile::ErrorString() const { return file_->errorString(); }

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
