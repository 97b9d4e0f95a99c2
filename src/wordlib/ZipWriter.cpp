#include "ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef _WIN32
#include <windows.h>
#endif

namespace ankora::wordlib {

#ifdef _WIN32
std::wstring WindowsPath(const QString& path) {
    QString p = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (p.size() >= MAX_PATH - 12 && !p.startsWith(QLatin1String("\\\\?\\"))) {
        p = p.startsWith(QLatin1String("\\\\")) ? QLatin1String("\\\\?\\UNC\\") + p.mid(2)
                                                : QLatin1String("\\\\?\\") + p;
    }
    return p.toStdWString();
}

QByteArray ZipFileName(const QString& path) {
    return QString::fromStdWString(WindowsPath(path)).toUtf8();
}
#else
QByteArray ZipFileName(const QString& path) { return QFile::encodeName(path); }
#endif

ZipWriter::ZipWriter(const QString& path) {
    int error = 0;
    zip_.reset(zip_open(ZipFileName(path).constData(), ZIP_CREATE | ZIP_EXCL, &error));
}

bool ZipWriter::AddBytes(const QString& name, const QByteArray& bytes) {
    if (!zip_) return false;
    buffers_.push_back(bytes);
    zip_source_t* source = zip_source_buffer(zip_.get(), buffers_.back().constData(),
                                             static_cast<zip_uint64_t>(buffers_.back().size()), 0);
    return Add(name, source, false);
}

bool ZipWriter::AddFile(const QString& name, const QString& filePath, bool store) {
    if (!zip_) return false;
    zip_source_t* source = zip_source_file(zip_.get(), ZipFileName(filePath).constData(), 0, 0);
    return Add(name, source, store);
}

bool ZipWriter::Add(const QString& name, zip_source_t* source, bool store) {
    if (!source) return false;
    const zip_int64_t index =
        zip_file_add(zip_.get(), name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    const zip_int32_t method = store ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    return zip_set_file_compression(zip_.get(), static_cast<zip_uint64_t>(index), method, 0) == 0;
}

bool ZipWriter::Close() {
    if (!zip_) return false;
    if (zip_close(zip_.get()) != 0) return false;  // the deleter discards it
    static_cast<void>(zip_.release());
    buffers_.clear();
    return true;
}

}  // namespace ankora::wordlib
