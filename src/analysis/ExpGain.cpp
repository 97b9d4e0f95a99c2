#include "analysis/ExpGain.h"

#include <algorithm>
#include <cmath>

namespace ankora {

namespace {

// e^60 is about 1e26: far beyond any view, well inside a float.
constexpr double kMaxExponent = 60.0;

template <typename T>
void Apply(std::span<const T> in, int32_t from, int32_t intervalUs, float perMs,
           std::span<float> out) {
    const size_t n = std::min(in.size(), out.size());
    for (size_t k = 0; k < n; ++k)
        out[k] = static_cast<float>(in[k]) *
                 ExpGainFactor(static_cast<int64_t>(k), from, intervalUs, perMs);
}

}  // namespace

float ExpGainFactor(int64_t sample, int32_t from, int32_t intervalUs, float perMs) {
    if (!(perMs > 0.0f) || intervalUs <= 0 || sample <= from) return 1.0f;
    const double ms = static_cast<double>(sample - from) * intervalUs / 1000.0;
    return static_cast<float>(std::exp(std::min(static_cast<double>(perMs) * ms, kMaxExponent)));
}

void ApplyExpGain(std::span<const int16_t> in, int32_t from, int32_t intervalUs, float perMs,
                  std::span<float> out) {
    Apply(in, from, intervalUs, perMs, out);
}

void ApplyExpGain(std::span<const float> in, int32_t from, int32_t intervalUs, float perMs,
                  std::span<float> out) {
    Apply(in, from, intervalUs, perMs, out);
}

float BoundedExpGain(double perMs) {
    if (!std::isfinite(perMs)) return 0.0f;
    const double tenths = std::round(std::clamp(perMs, 0.0, double{kExpGainMaxPerMs}) * 10.0);
    return static_cast<float>(tenths / 10.0);
}

}  // namespace ankora
