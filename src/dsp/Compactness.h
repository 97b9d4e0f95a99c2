#pragma once

#include <cstdint>

namespace ankora {

// Velocity-like integral of the samples (mean removed), v[0..count-1].
// At most 2048 samples are used.
void IntegrateSignal(const int16_t* samples, int count, int32_t interval_us, float* v);

// 100 x (1 - 0.8 x (e2 - e1) / e1), truncated and bounded to 0..100; 0 when not finite.
int CompactnessPercent(double e1, double e2);

// Compactness in percent from a fixed window after the free end (600 us).
// 0 when the interval is not positive, freeEnd >= bottom or the incident energy is 0.
int CalcCompactnessByWindow(const int16_t* samples, int count, int32_t interval_us, int32_t bottom,
                            int32_t freeEnd);

// Compactness in percent from the incident and reflected segment ends.
int CalcCompactnessBySegments(const int16_t* samples, int count, int32_t interval_us,
                              int32_t incidentEnd, int32_t reflectedEnd);

}  // namespace ankora
