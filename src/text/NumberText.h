#pragma once

#include <QStringView>
#include <cstdint>

namespace ankora {

// Numbers typed into boxes and fields, read from their leading part whatever
// the desktop's locale (the program itself writes them with a point): leading
// blanks are skipped, then an optional sign, digits, an optional point and
// digits, an optional exponent; reading stops at the first character that does
// not fit. A text without such a number reads as 0, and so does one beyond the
// range of a double.
double LeadingDouble(QStringView text);

// The leading decimal integer (optional sign), saturated to the 32-bit range;
// 0 when the text does not start with digits.
int32_t LeadingInt(QStringView text);

// The whole text (blanks around it allowed) as a number; false when anything
// else is in it. For command-line options, where a typo must be an error.
bool ParseWholeDouble(QStringView text, double& value);
bool ParseWholeInt(QStringView text, int32_t& value);

}  // namespace ankora
