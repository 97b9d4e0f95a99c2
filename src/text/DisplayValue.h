#pragma once

#include <QString>
#include <cstdint>

namespace ankora {

// What a test can really hold. A stored value outside these ranges (NaN, inf,
// 1.2e28 m, a compactness of -2147483648 %) is nonsense from a damaged or
// foreign file: every display and document shows it as "no value", never as
// the number.
inline constexpr float kMaxLengthM = 1000.0f;
inline constexpr float kMaxDiameterMm = 1000.0f;
inline constexpr int32_t kMaxSpeed = 20000;  // m/s; steel is about 5200

bool PlausibleLength(float metres);       // finite, 0 .. kMaxLengthM
bool PlausibleDiameter(float mm);         // finite, above 0 .. kMaxDiameterMm (0 = not given)
bool PlausibleSpeed(int32_t metresPerS);  // 0 .. kMaxSpeed (0 = not given)
bool PlausiblePercent(int32_t percent);   // 0 .. 100
bool PlausibleGrade(int32_t grade);       // 0 .. 3

// "—", the text of a value that does not exist or cannot be believed.
QString NoValueText();

// The value in the program's format, or NoValueText().
QString LengthText(float metres);       // "%0.3f"
QString DiameterText(float mm);         // "%0.0f"
QString SpeedText(int32_t metresPerS);  // "%d"
QString PercentText(int32_t percent);   // "%d"

}  // namespace ankora
