#include "record/AnalysisWriter.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "record/ByteBuffer.h"
#include "record/MgLayout.h"
#include "record/PlatformFile.h"
#include "record/SafeWrite.h"

namespace ankora {

void WriteAnalysis(QByteArray& image, const TestRecord& a) {
    for (int ch = 0; ch < kChannels; ++ch) {
        for (const mg::ChannelField& f : mg::kChannelFields) {
            int32_t bits = 0;
            std::memcpy(&bits, mg::FieldIn(a.Channel(ch), f), 4);
            PutI32(image, f.Offset(ch), bits);
        }
    }
    for (const mg::RecordI32& f : mg::kAnalysisRecordFields) PutI32(image, f.offset, a.*f.member);
    PutI32(image, mg::kAnalysisSaved, 1);
    PutI32(image, mg::kSavedSystemSpeed, a.instrSystemSpeed);
}

QString ChangedOnDiskMessage() {
    return QStringLiteral(
        "文件已在磁盘上被更改，与屏幕上的波形不再一致，未保存。请重新打开该文件。");
}

bool HoldsSamples(const QByteArray& image, const std::array<SampleArray, kChannels>& samples) {
    std::array<int16_t, kMaxSamples> onDisk{};
    for (int ch = 0; ch < kChannels; ++ch) {
        GetI16s(image, mg::Samples(ch), onDisk.data(), kMaxSamples);
        if (!std::equal(onDisk.begin(), onDisk.end(), samples[static_cast<size_t>(ch)].begin()))
            return false;
    }
    return true;
}

SaveStatus SaveAnalysisCopy(const QString& source, const QString& target,
                            const TestRecord& analysis,
                            const std::array<SampleArray, kChannels>& onScreen) {
    // The file replaced is locked while the source is read and the copy
    // written: with the source itself as target, no other writer's update
    // falls between the two. A link at the target is replaced, so only a
    // regular file there is locked.
    FileLock lock;
    if (!QFileInfo(target).isSymLink() && LockForWriting(lock, target) == LockStatus::Busy)
        return SaveStatus::Busy;
    QByteArray image;
    if (!ReadWritableFile(source, image)) return SaveStatus::CannotRead;
    if (!HoldsSamples(image, onScreen)) return SaveStatus::ChangedOnDisk;
    WriteAnalysis(image, analysis);
    return ReplaceFile(target, image) ? SaveStatus::Ok : SaveStatus::CannotCreate;
}

}  // namespace ankora
