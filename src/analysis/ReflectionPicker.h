#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ankora {

class TestFile;

// What the picker knows of one channel.
struct PickInput {
    std::span<const int16_t> samples;  // the channel's raw samples, the valid ones
    int32_t intervalUs = 0;
    int32_t filterHz = 0;        // the channel's filter, applied as the window applies it
    int32_t bodySpeed = 0;       // m/s, between head and free end
    int32_t systemSpeed = 0;     // m/s, beyond the free end
    float exposedLength = 0.0f;  // design, m
    float totalLength = 0.0f;    // design, m
};

// A reflection between the free end and the bottom that may be a defect.
struct EchoCandidate {
    int32_t position = 0;    // sample, at the feature where the head is marked
    float amplitude = 0.0f;  // relative to the incident pulse; negative: opposite polarity
};

struct PickResult {
    std::optional<int32_t> head;  // the incident pulse's peak
    std::optional<int32_t> freeEnd;
    std::optional<int32_t> bottom;  // head + the lag of the echo's best match
    float confidence = 0.0f;        // 0..1, how sure the bottom is
    std::vector<EchoCandidate> defects;
};

// Finds the incident pulse and the bottom echo of a stress-wave record.
// Positions are sample indices: head at the peak of the incident pulse, the
// free end and the bottom at the same feature of their echoes, so that the
// distances are round trips. A record without a clear incident pulse gives
// nothing; one without a clear echo gives no bottom or a low confidence.
PickResult PickReflections(const PickInput& in);

// The input for channel ch of a file: its samples and interval, the given
// filter and speeds, and the design lengths (the instrument's bolt and exposed
// lengths, or the project block's design length when the instrument has none).
PickInput PickInputFor(const TestFile& file, int ch, int32_t filterHz, int32_t bodySpeed,
                       int32_t systemSpeed);

}  // namespace ankora
