#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "record/ChannelAnalysis.h"

namespace ankora {

inline constexpr int kChannels = 3;
inline constexpr int kMaxSamples = 2048;       // samples per channel a file holds
inline constexpr int kSampleArraySize = 3072;  // entries per channel in the record
inline constexpr int kInfoTexts = 10;

using SampleArray = std::array<int16_t, kSampleArraySize>;
template <typename T>
using PerChannel = std::array<T, kChannels>;

// One anchor-bolt test as read from a .mg file: what the instrument recorded,
// the analysis saved into the file earlier (one ChannelAnalysis per channel)
// and the samples. TestFile (record/TestFile.h) adds the project information
// and reads files into it.
class TestRecord {
public:
    int32_t highPassHz = 0;
    int32_t lowPassHz = 0;
    int32_t sampleIntervalUs = 0;
    int32_t sampleCount = 0;
    int32_t instrSystemSpeed = 0;
    int32_t instrBodySpeed = 0;
    int64_t testDate = 0;  // seconds since 1970-01-01 UTC of local midnight of the test day
    float designDiameterMm = 0.0f;
    float testDiameterMm = 0.0f;
    int32_t boltType = 0;
    int32_t rockGrade = 0;
    PerChannel<ChannelAnalysis> channels{};
    int32_t currentChannel = 0;  // as stored; bound it with BoundedChannel() before indexing
    int32_t analysisSaved = 0;
    int32_t infoBlockPos = 0;
    QString projectName = QStringLiteral("Project");
    QString fileNumber = QStringLiteral("File");
    float instrBoltLength = 0.0f;
    float instrExposedLength = 0.0f;
    std::array<SampleArray, kChannels> rawSamples{};
    std::array<SampleArray, kChannels> filteredSamples{};
    int32_t infoValid = 0;
    int32_t bodySpeed = 0;  // the wave speeds in use, m/s
    int32_t systemSpeed = 0;

    const ChannelAnalysis& Channel(int c) const { return channels[static_cast<size_t>(c)]; }
    ChannelAnalysis& Channel(int c) { return channels[static_cast<size_t>(c)]; }
};

// One member of the three channels, e.g. Each(rec, &ChannelAnalysis::headPos).
template <typename T>
PerChannel<T> Each(const TestRecord& rec, T ChannelAnalysis::*member) {
    return {rec.channels[0].*member, rec.channels[1].*member, rec.channels[2].*member};
}

// A channel index from the file, bounded to 0..2 (out-of-range values read as 0).
inline int BoundedChannel(int32_t channel) {
    return channel >= 0 && channel < kChannels ? channel : 0;
}

// The sample count bounded to what the arrays hold.
inline int BoundedCount(int32_t count) {
    return count < 0 ? 0 : (count > kMaxSamples ? kMaxSamples : count);
}

}  // namespace ankora
