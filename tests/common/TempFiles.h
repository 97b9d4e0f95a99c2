// Whole files written and read back by tests.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace ankora::test {

// The whole file; empty when it cannot be read.
inline QByteArray Slurp(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates or replaces the file with bytes; false when that fails.
inline bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

}  // namespace ankora::test
