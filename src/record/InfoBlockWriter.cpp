#include "record/InfoBlockWriter.h"

#include <algorithm>

#include "record/ByteBuffer.h"
#include "record/Gbk.h"
#include "record/MgLayout.h"
#include "record/PlatformFile.h"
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

bool PlaceInfoBlock(QByteArray& image, const QByteArray& blockBytes, int32_t& pos) {
    const int64_t size = image.size();
    int32_t at = GetI32(image, mg::kInfoBlockPos);
    // A position that names no block, or one past the end, is not followed:
    // a new block is appended instead of growing the file to it.
    if (!mg::NamesInfoBlock(at) || static_cast<int64_t>(at) + mg::kBlockGap > size) {
        const int64_t end = std::max<int64_t>(size, mg::kCompleteFileSize - mg::kBlockGap);
        if (end > INT32_MAX - mg::kBlockGap) return false;
        at = static_cast<int32_t>(end);
        PutI32(image, mg::kInfoBlockPos, at);
    }
    const int64_t start = static_cast<int64_t>(at) + mg::kBlockGap;
    if (image.size() < start + blockBytes.size())
        image.resize(static_cast<qsizetype>(start + blockBytes.size()), '\0');
    image.replace(static_cast<qsizetype>(start), blockBytes.size(), blockBytes);
    pos = at;
    return true;
}

bool WriteInfoBlock(const QString& path, int32_t& infoBlockPos, const InfoBlock& block,
                    QString* reason, const FileLock* held) {
    const auto fail = [reason](const QString& why) {
        if (reason) *reason = why;
        return false;
    };
    bool encoded = true;
    const QByteArray bytes = EncodeInfoBlock(block, &encoded);
    if (!encoded) return fail(GbkMissingMessage());
    const QString cannotCreate = CannotCreateFileMessage();
    FileLock lock;
    if (!held && LockForWriting(lock, path) == LockStatus::Busy) return fail(FileBusyMessage());
    QByteArray image;
    if (!ReadWritableFile(path, image)) return fail(cannotCreate);
    int32_t pos = 0;
    if (!PlaceInfoBlock(image, bytes, pos)) return fail(cannotCreate);
    if (!ReplaceFile(path, image)) return fail(cannotCreate);
    infoBlockPos = pos;
    return true;
}

}  // namespace ankora
