#include "record/AnalysisWriter.h"

#include <QFileInfo>

#include "record/ByteBuffer.h"
#include "record/MgLayout.h"
#include "record/SafeWrite.h"

namespace ankora {

void WriteAnalysis(QByteArray& image, const SavedAnalysis& a) {
    const auto placed = [](int32_t v) { return v < 1 ? 0 : v; };
    for (int i = 0; i < 3; ++i) {
        const SavedChannel& c = a.channels[static_cast<size_t>(i)];
        const auto s = static_cast<size_t>(i);
        PutI32(image, mg::HeadPos(i), c.headSet == 1 ? c.headPos : 0);
        PutI32(image, mg::FreeEndPos(i), c.freeEndSet == 1 ? c.freeEndPos : 0);
        PutI32(image, mg::BottomPos(i), c.bottomSet == 1 ? c.bottomPos : 0);
        PutI32(image, mg::DefectStart0(i), placed(c.defectStart[0]));
        PutI32(image, mg::DefectEnd0(i), placed(c.defectEnd[0]));
        PutI32(image, mg::CompactnessPct(i), a.compactnessPct[s]);
        PutI32(image, mg::QualityGrade(i), a.qualityGrade[s]);
        PutF32(image, mg::PanelAnchorLength(i), a.panelAnchorLength[s]);
        PutF32(image, mg::ExposedLength(i), c.freeEndSet == 1 ? c.exposedLength : 0.0f);
        PutF32(image, mg::TotalLength(i), c.bottomSet == 1 ? c.totalLength : 0.0f);
        PutI32(image, mg::FilterHz(i), c.filterHz);
        PutI32(image, mg::MaxAmplitude(i), c.maxAmplitude);
        PutI32(image, mg::IncidentEnd(i), c.incidentEnd);
        PutI32(image, mg::ReflectedEnd(i), c.reflectedEnd);
        PutI32(image, mg::DefectStart1(i), placed(c.defectStart[1]));
        PutI32(image, mg::DefectEnd1(i), placed(c.defectEnd[1]));
        PutI32(image, mg::DefectStart2(i), placed(c.defectStart[2]));
        PutI32(image, mg::DefectEnd2(i), placed(c.defectEnd[2]));
        PutI32(image, mg::CompactnessGrade(i), a.compactnessGrade[s]);
    }
    PutI32(image, mg::kCurrentChannel, a.currentChannel);
    PutI32(image, mg::kSavedSystemSpeed, a.instrSystemSpeed);
    PutI32(image, mg::kAnalysisSaved, 1);
    PutI32(image, mg::kBodySpeed, a.bodySpeed);
    PutI32(image, mg::kSystemSpeed, a.systemSpeed);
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

SaveStatus SaveAnalysisCopy(const QString& source, const QString& target,
                            const SavedAnalysis& analysis,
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
