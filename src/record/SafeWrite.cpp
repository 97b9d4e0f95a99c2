#include "record/SafeWrite.h"

#include <QFile>
#include <QSaveFile>

namespace ankora {

bool ReadWritableFile(const QString& path, QByteArray& image) {
    QFile f(path);
    // A file marked read-only is refused even for an administrator, as the
    // instrument's users expect from the read-only attribute.
    if (f.exists() && !(f.permissions() & QFileDevice::WriteOwner)) return false;
    if (!f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) return false;
    image = f.readAll();
    return f.error() == QFileDevice::NoError;
}

bool ReadWholeFile(const QString& path, QByteArray& image) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::ExistingOnly)) return false;
    image = f.readAll();
    return f.error() == QFileDevice::NoError;
}

bool ReplaceFile(const QString& path, const QByteArray& image) {
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    if (out.write(image) != image.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

}  // namespace ankora
