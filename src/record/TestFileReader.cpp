#include <QFile>
#include <algorithm>
#include <cstring>
#include <limits>

#include "record/ByteBuffer.h"
#include "record/FileCursor.h"
#include "record/Gbk.h"
#include "record/MgLayout.h"
#include "record/PlatformFile.h"
#include "record/TestDate.h"
#include "record/TestFile.h"

namespace ankora {

namespace {

// The header and the samples, read in one go; every value is taken only when
// all of its bytes are there, so a short file leaves the rest as it was.
class Head {
public:
    Head(QIODevice& device, int64_t size) {
        if (device.seek(0)) bytes_ = device.read(std::min<int64_t>(size, mg::kCompleteFileSize));
    }
    bool Get4(int64_t offset, void* field) const {
        if (offset < 0 || offset + 4 > bytes_.size()) return false;
        const int32_t bits = GetI32(bytes_, offset);
        std::memcpy(field, &bits, 4);
        return true;
    }
    void GetSamples(int64_t offset, int16_t* out, int count) const {
        GetI16s(bytes_, offset, out, count);
    }
    // Bytes from offset up to a zero byte, the limit or the end; pos moves past the zero byte.
    QByteArray Text(int64_t& pos, int64_t limit) const {
        const int64_t end = std::min<int64_t>(limit, bytes_.size());
        const int64_t start = pos;
        while (pos < end && bytes_[static_cast<qsizetype>(pos)] != 0) ++pos;
        QByteArray text =
            bytes_.mid(static_cast<qsizetype>(start), static_cast<qsizetype>(pos - start));
        if (pos < end) ++pos;  // the zero byte
        return text;
    }

private:
    QByteArray bytes_;
};

// Keeps at most kMaxBlockText bytes of a block text, cut between characters.
QString BlockText(const QByteArray& raw) {
    return DecodeGbk(raw.left(GbkPrefixLength(raw, mg::kMaxBlockText)));
}

// False when the block is cut short by the end of the file.
bool ReadInfoBlock(QIODevice& device, int64_t size, TestFile& file) {
    TestRecord& d = file.data;
    const int64_t p = static_cast<int64_t>(d.infoBlockPos) + mg::kBlockGap;
    if (p >= size) return true;
    // What the block does not hold reads as empty or as no value (no type or
    // grade, NaN lengths), never as the previous file's nor as a real 0.
    const float none = std::numeric_limits<float>::quiet_NaN();
    d.boltType = -1;
    d.designDiameterMm = none;
    file.designLength = none;
    d.testDiameterMm = none;
    for (QString& text : file.info) text.clear();
    d.rockGrade = -1;

    FileCursor in(device, size);
    in.Seek(p);
    bool whole = in.ReadI32(d.infoValid);
    whole = in.ReadI32(d.boltType) && whole;
    whole = in.ReadF32(d.designDiameterMm) && whole;
    whole = in.ReadF32(file.designLength) && whole;
    whole = in.ReadF32(d.testDiameterMm) && whole;
    for (QString& text : file.info) {
        if (in.Pos() >= size) {
            whole = false;
            break;
        }
        text = BlockText(in.ReadText(size));
    }
    return in.ReadI32(d.rockGrade) && whole;
}

}  // namespace

TestFile::ReadResult TestFile::Read(const QString& path) {
    QFile f;
    const OpenProblem problem = OpenRegularFile(f, path, QIODevice::ReadOnly);
    if (problem == OpenProblem::NotRegular) {
        return {ReadStatus::CannotOpen, QStringLiteral("无法读取文件：") + NotRegularText(), {}};
    }
    if (problem != OpenProblem::None || f.size() <= 0) {
        return {ReadStatus::CannotOpen, QStringLiteral("无法读取文件"), {}};
    }
    return ReadDevice(f, f.size());
}

TestFile::ReadResult TestFile::ReadDevice(QIODevice& device, int64_t size) {
    TestRecord& d = data;
    const Head head(device, size);

    d.infoValid = 0;
    d.infoBlockPos = 0;
    head.Get4(mg::kInfoBlockPos, &d.infoBlockPos);

    for (const mg::RecordI32& f : mg::kAnalysisRecordFields) head.Get4(f.offset, &(d.*f.member));
    static const ChannelAnalysis kDefaults;
    for (int ch = 0; ch < kChannels; ++ch) {
        ChannelAnalysis& a = d.Channel(ch);
        for (const mg::ChannelField& f : mg::kChannelFields) {
            if (f.when == mg::When::Analysed && d.analysisSaved == 0) {
                std::memcpy(mg::FieldIn(a, f), mg::FieldIn(kDefaults, f), 4);
            } else {
                head.Get4(f.Offset(ch), mg::FieldIn(a, f));
            }
        }
    }

    QStringList missing;
    if (size < mg::kHeaderSize) missing << QStringLiteral("文件头不完整");
    if (mg::NamesInfoBlock(d.infoBlockPos) && !ReadInfoBlock(device, size, *this))
        missing << QStringLiteral("项目信息不完整");

    for (const mg::RecordI32& f : mg::kInstrumentI32Fields) head.Get4(f.offset, &(d.*f.member));
    for (const mg::RecordF32& f : mg::kInstrumentF32Fields) head.Get4(f.offset, &(d.*f.member));
    d.sampleCount = BoundedCount(d.sampleCount);

    if (d.analysisSaved == 0) {
        d.bodySpeed = d.instrBodySpeed;
        d.systemSpeed = d.instrSystemSpeed;
    }
    for (ChannelAnalysis& a : d.channels) {
        a.bodySpeed = d.bodySpeed;
        a.systemSpeed = d.analysisSaved != 0 ? d.systemSpeed : d.instrSystemSpeed;
    }

    // The two names live in the header; a missing terminator ends them there.
    int64_t pos = mg::kNames;
    d.projectName = DecodeGbk(head.Text(pos, mg::kHeaderSize));
    d.fileNumber = DecodeGbk(head.Text(pos, mg::kHeaderSize));

    int32_t year = 0, month = 0, day = 0;
    head.Get4(pos, &year);
    head.Get4(pos + 4, &month);
    head.Get4(pos + 8, &day);
    if (!LocalMidnight(year, month, day, d.testDate)) {
        return {ReadStatus::BadDate,
                QStringLiteral("文件中的检测日期无效：%1-%2-%3").arg(year).arg(month).arg(day),
                {}};
    }

    // Samples a cut-short file lacks read as silence rather than as the
    // previous file's wave.
    for (int ch = 0; ch < kChannels; ++ch)
        head.GetSamples(mg::Samples(ch), d.rawSamples[static_cast<size_t>(ch)].data(), kMaxSamples);
    if (d.sampleCount <= 0) {
        missing << QStringLiteral("采样点数为0");
    } else if (size < mg::Samples(kChannels - 1) + 2 * static_cast<int64_t>(d.sampleCount)) {
        missing << QStringLiteral("波形数据不完整");
    }
    ReadResult result;
    result.missing = missing;
    return result;
}

}  // namespace ankora
