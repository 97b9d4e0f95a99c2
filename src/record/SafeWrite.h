#pragma once

#include <QByteArray>
#include <QString>

namespace ankora {

// Reads the whole of an existing file that may also be written (a read-only or
// missing file fails). Returns false when it cannot.
bool ReadWritableFile(const QString& path, QByteArray& image);

// Reads the whole of an existing file.
bool ReadWholeFile(const QString& path, QByteArray& image);

// Replaces the file at path with image: written to a temporary file first and
// renamed over the old one only when complete, so a failure leaves it whole.
bool ReplaceFile(const QString& path, const QByteArray& image);

}  // namespace ankora
