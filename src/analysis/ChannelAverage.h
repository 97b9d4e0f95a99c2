#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ankora {

// 通道平均: the mean of the three channels of a noisy record, each shifted so
// that its head falls on the head of a reference channel. A display aid;
// nothing of it is saved.
struct ChannelMean {
    std::vector<float> values;  // on the reference channel's samples; empty without any head
    std::array<bool, 3> included{};
    int reference = -1;  // the channel whose samples the mean lies on
    int Included() const;
};

// heads: where each channel's head is, or nothing where it could not be found
// (such a channel is left out). The reference is the preferred channel when
// its head is known, else the first channel whose head is. Where a shifted
// channel has no sample, the mean is over those that have one.
ChannelMean AverageChannels(const std::array<std::span<const int16_t>, 3>& samples,
                            const std::array<std::optional<int32_t>, 3>& heads, int preferred);

// The note over the mean: the channels in it, aligned at their heads, and those
// left out; without any head, that the channel's own wave is shown.
QString ChannelMeanLabel(const ChannelMean& mean);

}  // namespace ankora
