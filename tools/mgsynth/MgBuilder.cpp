#include "mgsynth/MgBuilder.h"

#include <QFile>

#include "record/ByteBuffer.h"
#include "record/Gbk.h"
#include "record/MgLayout.h"

namespace ankora::synth {

MgBuilder::MgBuilder() : image_(mg::kCompleteFileSize, '\0') {
    I32(mg::kSampleIntervalUs, 10);
    I32(mg::kSampleCount, 2048);
    RawNamesAndDate("0001", "0001", 2026, 1, 15);
}

MgBuilder& MgBuilder::I32(int offset, int32_t value) {
    PutI32(image_, offset, value);
    return *this;
}

MgBuilder& MgBuilder::F32(int offset, float value) {
    PutF32(image_, offset, value);
    return *this;
}

MgBuilder& MgBuilder::NamesAndDate(const QString& project, const QString& number, int32_t year,
                                   int32_t month, int32_t day) {
    return RawNamesAndDate(EncodeGbk(project, 200), EncodeGbk(number, 200), year, month, day);
}

MgBuilder& MgBuilder::RawNamesAndDate(const QByteArray& project, const QByteArray& number,
                                      int32_t year, int32_t month, int32_t day) {
    image_.replace(mg::kNames, mg::kHeaderSize - mg::kNames,
                   QByteArray(mg::kHeaderSize - mg::kNames, '\0'));
    int pos = mg::kNames;
    image_.replace(pos, project.size(), project);
    pos += static_cast<int>(project.size()) + 1;
    image_.replace(pos, number.size(), number);
    pos += static_cast<int>(number.size()) + 1;
    I32(pos, year);
    I32(pos + 4, month);
    I32(pos + 8, day);
    return *this;
}

MgBuilder& MgBuilder::Samples(int channel, std::span<const int16_t> samples) {
    const size_t n = std::min<size_t>(samples.size(), 2048);
    for (size_t k = 0; k < n; ++k)
        PutI16(image_, mg::Samples(channel) + 2 * static_cast<int64_t>(k), samples[k]);
    return *this;
}

MgBuilder& MgBuilder::InfoBlock(const ankora::InfoBlock& block) {
    const auto pos = static_cast<int32_t>(image_.size());
    I32(mg::kInfoBlockPos, pos);
    image_ += QByteArray(mg::kBlockGap, '\0');
    image_ += EncodeInfoBlock(block);
    return *this;
}

bool MgBuilder::WriteTo(const QString& path) const {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(image_) == image_.size();
}

}  // namespace ankora::synth
