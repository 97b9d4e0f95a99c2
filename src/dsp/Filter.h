#pragma once

#include <cstdint>

namespace ankora {

// First-order recursive low-pass: dst[i] = src[i]*a + dst[i-1]*(1-a) with
// a = 2*pi*f*dt (6.28 for 2*pi), single precision, truncated and stored in 16
// bits (values outside the range wrap). src and dst are distinct.
void LowPassFilter(const int16_t* src, int16_t* dst, int32_t setting_hz, int count,
                   int32_t interval_us);

// Conditioning as a file is opened: the filter when the setting is 1 or more,
// else a copy of the first count samples. count is bounded to 0..2048.
void ConditionSamples(const int16_t* raw, int16_t* dst, int32_t setting_hz, int count,
                      int32_t interval_us);

}  // namespace ankora
