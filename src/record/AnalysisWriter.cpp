#include "record/AnalysisWriter.h"

#include <QFileInfo>
#include <cstring>

#include "record/ByteBuffer.h"
#include "record/MgLayout.h"
#include "record/SafeWrite.h"

namespace ankora {

void WriteAnalysis(QByteArray& image, const CFileData& a) {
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
    for (int ch = 0; ch < kChannels; ++ch) {
        for (int k = 0; k < kMaxSamples; ++k) {
            const int64_t at = mg::Samples(ch) + 2 * static_cast<int64_t>(k);
            int16_t v = 0;
            if (at + 2 <= image.size()) {
                const auto i = static_cast<qsizetype>(at);
                v = static_cast<int16_t>(
                    static_cast<uint16_t>(static_cast<unsigned char>(image[i])) |
                    static_cast<uint16_t>(static_cast<unsigned char>(image[i + 1])) << 8);
            }
            if (v != samples[static_cast<size_t>(ch)][static_cast<size_t>(k)]) return false;
        }
    }
    return true;
}

SaveStatus SaveAnalysisCopy(const QString& source, const QString& target, const CFileData& analysis,
                            const std::array<SampleArray, kChannels>& onScreen) {
    QByteArray image;
    if (!ReadWritableFile(source, image)) return SaveStatus::CannotRead;
    if (!HoldsSamples(image, onScreen)) return SaveStatus::ChangedOnDisk;
    const QFileInfo info(target);
    if (info.exists() &&
        (!info.isFile() || !(QFile::permissions(target) & QFileDevice::WriteOwner))) {
        return SaveStatus::CannotCreate;
    }
    WriteAnalysis(image, analysis);
    return ReplaceFile(target, image) ? SaveStatus::Ok : SaveStatus::CannotCreate;
}

}  // namespace ankora
