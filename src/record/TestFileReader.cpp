#include <QFile>

#include "record/FileCursor.h"
#include "record/FileData.h"
#include "record/Gbk.h"
#include "record/MgLayout.h"
#include "record/TestDate.h"

namespace ankora {

namespace {

// Keeps at most kMaxBlockText bytes of a block text, cut between characters.
QString BlockText(const QByteArray& raw) {
    return DecodeGbk(raw.left(GbkPrefixLength(raw, mg::kMaxBlockText)));
}

void ReadInfoBlock(FileCursor& in, TestFile& file, int64_t fileSize) {
    CFileData& d = file.data;
    const int64_t p = static_cast<int64_t>(d.infoBlockPos) + mg::kBlockGap;
    if (p >= fileSize) return;
    // What the block does not hold reads as empty, never as the previous file's.
    d.boltType = 0;
    d.designDiameterMm = 0.0f;
    file.designLength = 0.0f;
    d.testDiameterMm = 0.0f;
    for (QString& text : file.info) text.clear();
    d.rockGrade = 0;
    in.Seek(p);
    in.ReadI32(d.infoValid);
    in.ReadI32(d.boltType);
    in.ReadF32(d.designDiameterMm);
    in.ReadF32(file.designLength);
    in.ReadF32(d.testDiameterMm);
    for (QString& text : file.info) {
        if (in.Pos() >= fileSize) break;
        text = BlockText(in.ReadText(fileSize));
    }
    in.ReadI32(d.rockGrade);
}

}  // namespace

TestFile::ReadResult TestFile::Read(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() <= 0) {
        return {ReadStatus::CannotOpen, QStringLiteral("无法读取文件")};
    }
    return ReadDevice(f, f.size());
}

TestFile::ReadResult TestFile::ReadDevice(QIODevice& device, int64_t size) {
    FileCursor in(device, size);
    CFileData& d = data;

    d.infoValid = 0;
    d.infoBlockPos = 0;
    in.ReadI32(d.infoBlockPos);

    for (int i = 0; i < kChannels; ++i) {
        in.ReadI32(d.headPos[i]);
        in.ReadI32(d.freeEndPos[i]);
        in.ReadI32(d.bottomPos[i]);
        in.ReadI32(d.defectStart[i][0]);
        in.ReadI32(d.defectEnd[i][0]);
    }
    for (int i = 0; i < kChannels; ++i) {
        in.ReadI32(d.compactnessPct[i]);
        in.ReadI32(d.qualityGrade[i]);
        in.ReadF32(d.panelAnchorLength[i]);
    }
    for (int i = 0; i < kChannels; ++i) {
        in.ReadF32(d.exposedLength[i]);
        in.ReadF32(d.totalLength[i]);
    }
    in.ReadI32(d.currentChannel);
    int32_t unused = 0;
    in.ReadI32(unused);
    in.ReadI32(d.analysisSaved);
    if (d.analysisSaved != 0) {
        for (int i = 0; i < kChannels; ++i) in.ReadI32(d.filterHz[i]);
        for (int i = 0; i < kChannels; ++i) in.ReadI32(d.maxAmplitude[i]);
    } else {
        in.Seek(in.Pos() + 24);
        d.filterHz.fill(mg::kDefaultFilterHz);
        d.maxAmplitude.fill(mg::kDefaultMaxAmplitude);
    }
    in.ReadI32(d.bodySpeed);
    in.ReadI32(d.systemSpeed);
    for (int i = 0; i < kChannels; ++i) {
        in.ReadI32(d.incidentEnd[i]);
        in.ReadI32(d.reflectedEnd[i]);
    }

    if (d.infoBlockPos > 0) ReadInfoBlock(in, *this, size);

    in.Seek(400);
    for (int i = 0; i < kChannels; ++i) {
        in.ReadI32(d.defectStart[i][1]);
        in.ReadI32(d.defectEnd[i][1]);
        in.ReadI32(d.defectStart[i][2]);
        in.ReadI32(d.defectEnd[i][2]);
    }
    for (int i = 0; i < kChannels; ++i) in.ReadI32(d.compactnessGrade[i]);

    in.Seek(508);
    in.ReadI32(d.instrBodySpeed);
    in.ReadI32(d.highPassHz);
    in.ReadI32(d.lowPassHz);
    in.ReadI32(d.sampleIntervalUs);
    in.ReadI32(d.sampleCount);
    d.sampleCount = BoundedCount(d.sampleCount);
    in.Seek(544);
    in.ReadI32(d.instrSystemSpeed);
    in.ReadF32(d.instrBoltLength);
    in.ReadF32(d.instrExposedLength);

    d.projectName.clear();
    d.fileNumber.clear();
    if (d.analysisSaved == 0) {
        d.bodySpeed = d.instrBodySpeed;
        d.systemSpeed = d.instrSystemSpeed;
    }

    // The two names live in the header; a missing terminator ends them there.
    d.projectName = DecodeGbk(in.ReadText(mg::kHeaderSize));
    d.fileNumber = DecodeGbk(in.ReadText(mg::kHeaderSize));

    int32_t year = 0, month = 0, day = 0;
    in.ReadI32(year);
    in.ReadI32(month);
    in.ReadI32(day);
    if (!LocalMidnight(year, month, day, d.testDate)) {
        return {ReadStatus::BadDate,
                QStringLiteral("文件中的检测日期无效：%1-%2-%3").arg(year).arg(month).arg(day)};
    }

    in.Seek(mg::kHeaderSize);
    bool complete = true;
    for (auto& channel : d.rawSamples) {
        for (int k = 0; k < kMaxSamples; ++k) {
            // Samples a cut-short file lacks read as silence rather than as the
            // previous file's wave.
            if (!complete || !in.ReadI16(channel[k])) {
                complete = false;
                channel[k] = 0;
            }
        }
    }
    return {};
}

}  // namespace ankora
