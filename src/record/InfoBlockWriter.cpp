#include "record/InfoBlockWriter.h"

#include "record/ByteBuffer.h"
#include "record/Gbk.h"
#include "record/MgLayout.h"
#include "record/SafeWrite.h"

namespace ankora {

QByteArray EncodeInfoBlock(const InfoBlock& block, bool* ok) {
    if (ok) *ok = true;
    QByteArray bytes;
    PutI32(bytes, 0, 1);
    PutI32(bytes, 4, block.boltType);
    PutF32(bytes, 8, block.designDiameterMm);
    PutF32(bytes, 12, block.designLength);
    PutF32(bytes, 16, block.testDiameterMm);
    for (const QString& text : block.info) {
        bool encoded = true;
        bytes += EncodeGbk(text, mg::kMaxBlockText, &encoded);
        if (!encoded && ok) *ok = false;
        bytes += '\0';
    }
    PutI32(bytes, bytes.size(), block.rockGrade);
    return bytes;
}

bool WriteInfoBlock(const QString& path, int32_t& infoBlockPos, const InfoBlock& block,
                    QString* reason) {
    const auto fail = [reason](const QString& why) {
        if (reason) *reason = why;
        return false;
    };
    bool encoded = true;
    const QByteArray bytes = EncodeInfoBlock(block, &encoded);
    if (!encoded) return fail(GbkMissingMessage());
    const QString cannotCreate = CannotCreateFileMessage();
    QByteArray image;
    if (!ReadWritableFile(path, image)) return fail(cannotCreate);

    int32_t pos = infoBlockPos;
    // A position that is unset, negative or past the end names no block the
    // reader would find: append a new one instead of growing the file to it.
    if (pos <= 0 || static_cast<int64_t>(pos) + mg::kBlockGap > image.size()) {
        if (image.size() > INT32_MAX - mg::kBlockGap) return fail(cannotCreate);
        pos = static_cast<int32_t>(image.size());
        PutI32(image, mg::kInfoBlockPos, pos);
    }

    const int64_t start = static_cast<int64_t>(pos) + mg::kBlockGap;
    if (image.size() < start + bytes.size())
        image.resize(static_cast<qsizetype>(start + bytes.size()), '\0');
    image.replace(static_cast<qsizetype>(start), bytes.size(), bytes);

    if (!ReplaceFile(path, image)) return fail(cannotCreate);
    infoBlockPos = pos;
    return true;
}

}  // namespace ankora
