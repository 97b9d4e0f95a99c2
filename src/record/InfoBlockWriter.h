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

// Writes the block into the existing file at path, in place of its old block or
// appended 100 zero bytes after its end when it has none. infoBlockPos is the
// position read from that file; it is updated when the block is appended.
// Texts are stored as GBK, cut to 511 bytes between characters. The file is
// replaced as a whole, so a failed write leaves it as it was. Returns false
// (and changes nothing) when the file is missing, read-only or cannot be written,
// and when its texts cannot be encoded; reason then holds what to show
// ("无法创建文件", or why the texts cannot be written).
bool WriteInfoBlock(const QString& path, int32_t& infoBlockPos, const InfoBlock& block,
                    QString* reason = nullptr);

}  // namespace ankora
