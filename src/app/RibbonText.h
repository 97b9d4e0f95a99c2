#pragma once

#include <QString>
#include <cstdint>

namespace ankora {

// Box texts are read from their leading part, like the C library's atof and
// atoi: leading blanks skipped, reading stops at the first character that does
// not fit, and a text without a number reads as 0.
float ReadLengthText(const QString& text);
int32_t ReadSpeedText(const QString& text);

inline QString FormatSpeed(int32_t v) { return QString::number(v); }
inline QString FormatLength(float v) { return QString::asprintf("%0.3f", static_cast<double>(v)); }

}  // namespace ankora
