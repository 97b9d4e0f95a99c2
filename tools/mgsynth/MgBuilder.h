#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>

#include "record/InfoBlockWriter.h"

namespace ankora::synth {

// Builds the bytes of a .mg file field by field, for the generator and for
// test fixtures. Starts as a complete 13312-byte file of zeros with the names
// "0001"/"0001" and the date 2026-01-15, 10 us sampling and 2048 samples.
class MgBuilder {
public:
    MgBuilder();

    MgBuilder& I32(int offset, int32_t value);
    MgBuilder& F32(int offset, float value);
    // Project name and file number as GBK, then the date; rewrites the name area.
    MgBuilder& NamesAndDate(const QString& project, const QString& number, int32_t year,
                            int32_t month, int32_t day);
    MgBuilder& RawNamesAndDate(const QByteArray& project, const QByteArray& number, int32_t year,
                               int32_t month, int32_t day);
    MgBuilder& Samples(int channel, std::span<const int16_t> samples);
    // Appends a project-information block (100 zero bytes after the present end).
    MgBuilder& InfoBlock(const ankora::InfoBlock& block);

    const QByteArray& Bytes() const { return image_; }
    bool WriteTo(const QString& path) const;

private:
    QByteArray image_;
};

}  // namespace ankora::synth
