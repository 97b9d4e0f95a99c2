#pragma once

#include <QString>
#include <cstdint>

#include "text/DisplayValue.h"

namespace ankora {

// Box texts are read from their leading part, like the C library's atof and
// atoi: leading blanks skipped, reading stops at the first character that does
// not fit, and a text without a number reads as 0.
float ReadLengthText(const QString& text);
int32_t ReadSpeedText(const QString& text);

// A value no test can hold (not finite, out of range) leaves its box empty.
inline QString FormatSpeed(int32_t v) { return PlausibleSpeed(v) ? SpeedText(v) : QString(); }
inline QString FormatLength(float v) { return PlausibleLength(v) ? LengthText(v) : QString(); }

}  // namespace ankora
