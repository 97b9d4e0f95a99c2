#include "text/DisplayValue.h"

#include <cmath>

namespace ankora {

bool PlausibleLength(float m) { return std::isfinite(m) && m >= 0.0f && m <= kMaxLengthM; }
bool PlausibleDiameter(float mm) { return std::isfinite(mm) && mm > 0.0f && mm <= kMaxDiameterMm; }
bool PlausibleSpeed(int32_t v) { return v >= 0 && v <= kMaxSpeed; }
bool PlausiblePercent(int32_t p) { return p >= 0 && p <= 100; }
bool PlausibleGrade(int32_t g) { return g >= 0 && g <= 3; }

QString NoValueText() { return QStringLiteral("—"); }

QString LengthText(float m) {
    return PlausibleLength(m) ? QString::asprintf("%0.3f", static_cast<double>(m)) : NoValueText();
}
QString DiameterText(float mm) {
    return PlausibleDiameter(mm) ? QString::asprintf("%0.0f", static_cast<double>(mm))
                                 : NoValueText();
}
QString SpeedText(int32_t v) { return PlausibleSpeed(v) ? QString::number(v) : NoValueText(); }
QString PercentText(int32_t p) { return PlausiblePercent(p) ? QString::number(p) : NoValueText(); }

}  // namespace ankora
