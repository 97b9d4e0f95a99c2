#include "dsp/Compactness.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ankora {

namespace {

constexpr int kMax = 2048;

// Sum of 0.5*v^2 over 0..last (and below count).
double EnergySum(const std::array<float, kMax>& v, int count, int64_t last) {
    double sum = 0.0;
    const int64_t end = std::min<int64_t>(last, count - 1);
    for (int64_t i = 0; i <= end; ++i) {
        const float e = 0.5f * v[static_cast<size_t>(i)] * v[static_cast<size_t>(i)];
        sum += static_cast<double>(e);
    }
    return sum;
}

}  // namespace

int CompactnessPercent(double e1, double e2) {
    const double p = 100.0 * (1.0 - 0.8 * (e2 - e1) / e1);
    if (!std::isfinite(p)) return 0;
    return static_cast<int>(std::clamp(p, 0.0, 100.0));
}

void IntegrateSignal(const int16_t* samples, int count, int32_t interval_us, float* v) {
    count = std::min(count, kMax);
    if (count <= 0) return;
    std::array<float, kMax> x{};
    float sum = 0.0f;
    for (int i = 0; i < count; ++i) {
        x[static_cast<size_t>(i)] = static_cast<float>(samples[i] / 100.0);
        sum += x[static_cast<size_t>(i)];
    }
    const float mean = sum / static_cast<float>(count);
    float prev = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float xi = x[static_cast<size_t>(i)] - mean;
        const float product = xi * static_cast<float>(interval_us);
        prev = prev + static_cast<float>(static_cast<double>(product) / 1000000.0);
        v[i] = prev;
    }
}

int CalcCompactnessByWindow(const int16_t* samples, int count, int32_t interval_us, int32_t bottom,
                            int32_t freeEnd) {
    count = std::min(count, kMax);
    if (interval_us <= 0 || count <= 0 || freeEnd >= bottom) return 0;
    std::array<float, kMax> v{};
    IntegrateSignal(samples, count, interval_us, v.data());
    const int64_t w = 600 / interval_us;
    const double e1 = EnergySum(v, count, static_cast<int64_t>(freeEnd) + w);
    const double e2 = EnergySum(v, count, static_cast<int64_t>(freeEnd) + w + bottom);
    return CompactnessPercent(e1, e2);
}

int CalcCompactnessBySegments(const int16_t* samples, int count, int32_t interval_us,
                              int32_t incidentEnd, int32_t reflectedEnd) {
    count = std::min(count, kMax);
    if (interval_us <= 0 || count <= 0 || incidentEnd >= reflectedEnd) return 0;
    std::array<float, kMax> v{};
    IntegrateSignal(samples, count, interval_us, v.data());
    return CompactnessPercent(EnergySum(v, count, incidentEnd), EnergySum(v, count, reflectedEnd));
}

}  // namespace ankora
