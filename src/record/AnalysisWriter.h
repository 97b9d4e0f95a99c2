#pragma once

#include <QByteArray>
#include <QString>
#include <array>

#include "record/TestRecord.h"

namespace ankora {

// Writes the analysis fields of a record into a file image through the layout
// table (the header is extended with zero bytes when the image is shorter):
// each channel's analysis, the current channel, the wave speeds, 1 for "saved",
// and the instrument's system speed where the instrument keeps a spare field.
// Everything else stays as it was.
void WriteAnalysis(QByteArray& image, const TestRecord& analysis);

enum class SaveStatus { Ok, CannotRead, CannotCreate, ChangedOnDisk, Busy };

// The text shown when the file on disk no longer holds the wave on screen.
QString ChangedOnDiskMessage();

// Copies the file at source to target with the analysis written into it. The
// whole source is read first, so target may be the source itself; target is
// replaced only once the new contents are complete. onScreen are the samples
// the analysis was made on: when the source no longer holds them (replaced by
// another test, cut short) nothing is written. A link at target is replaced,
// never written through; a folder, pipe or device there, or a read-only file,
// is refused (CannotCreate).
// Busy: another program kept target locked.
SaveStatus SaveAnalysisCopy(const QString& source, const QString& target,
                            const TestRecord& analysis,
                            const std::array<SampleArray, kChannels>& onScreen);

// True when the samples of a file image (read as the reader does: missing
// bytes as 0) are the given ones.
bool HoldsSamples(const QByteArray& image, const std::array<SampleArray, kChannels>& samples);

}  // namespace ankora
