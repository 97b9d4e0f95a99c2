#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

#include "record/TestRecord.h"

namespace ankora {

// The values of a project-information block.
struct InfoBlock {
    int32_t boltType = -1;
    float designDiameterMm = 0.0f;
    float designLength = 0.0f;
    float testDiameterMm = 0.0f;
    std::array<QString, kInfoTexts> info{};
    int32_t rockGrade = -1;
};

// The bytes of a block: numbers, the ten texts as GBK (each cut to 511 bytes
// between characters, then a zero byte), the rock grade.
// ok becomes false when a text cannot be encoded (no GBK codec).
QByteArray EncodeInfoBlock(const InfoBlock& block, bool* ok = nullptr);

class FileLock;

// Puts the bytes of a block into a file image: in place of the block that
// offset 0 names, or, when it names none within the image, appended 100 zero
// bytes after the end (and never before the end of the samples, so that a
// short file is padded with zeros) with its position stored at offset 0.
// pos receives the position. False (image unchanged) when the image is too
// long for a position.
bool PlaceInfoBlock(QByteArray& image, const QByteArray& blockBytes, int32_t& pos);

// Writes the block into the existing file at path as PlaceInfoBlock places it.
// The position is the file's own: infoBlockPos, the position read from that
// file, receives where the block went (another program may have written a
// block since). Texts are stored as GBK, cut to 511 bytes between characters.
// The file is replaced as a whole, so a failed write leaves it as it was.
// The file's write lock is taken for the read and the write unless the caller
// holds it (held), to cover its own read of the file too.
// Returns false (and changes nothing) when the file is missing, read-only,
// not a regular file or cannot be written, when another program keeps it
// locked, and when its texts cannot be encoded; reason then holds what to show
// ("无法创建文件", the busy message, or why the texts cannot be written).
bool WriteInfoBlock(const QString& path, int32_t& infoBlockPos, const InfoBlock& block,
                    QString* reason = nullptr, const FileLock* held = nullptr);

}  // namespace ankora
