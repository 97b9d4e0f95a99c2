#pragma once

#include <cstdint>
#include <span>

namespace ankora {

// 指数放大: late, weak reflections drawn larger. A view setting, never written
// into a test file; lengths and markers do not depend on it.
inline constexpr float kExpGainMaxPerMs = 5.0f;
inline constexpr float kExpGainStepPerMs = 0.1f;
inline constexpr float kExpGainDefaultPerMs = 0.5f;

// The factor a sample is drawn with: e^(a·t), t in ms from sample `from` on,
// 1 before it (and with a of 0 or less). Bounded, so that a long record at a
// large a still draws finite values.
float ExpGainFactor(int64_t sample, int32_t from, int32_t intervalUs, float perMs);

// out[k] = in[k] x the factor of sample k, for k below the shorter of the two.
void ApplyExpGain(std::span<const int16_t> in, int32_t from, int32_t intervalUs, float perMs,
                  std::span<float> out);
void ApplyExpGain(std::span<const float> in, int32_t from, int32_t intervalUs, float perMs,
                  std::span<float> out);

// A factor as the ribbon keeps it: within 0..kExpGainMaxPerMs, to a tenth per
// ms; a value that is not a number is 0.
float BoundedExpGain(double perMs);

}  // namespace ankora
