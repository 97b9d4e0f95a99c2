#pragma once

#include <QString>
#include <cstdint>

namespace ankora {

// Compactness grade of a percentage: 0 "A" (>= 90), 1 "B" (80..89), 2 "C" (75..79), 3 "D".
int32_t CompactnessGrade(int32_t percent);
QString CompactnessGradeName(int32_t grade);  // "A".."D", empty for none
QString QualityGradeName(int32_t grade);      // "I".."IV", empty for none

// The length criterion: the measured length L is close enough to the bolt
// length D entered on the instrument (D - L <= 0.5 in single precision, and the
// single-precision quotient L / D at least 0.95 compared in double).
bool LengthCriterionHolds(float instrBoltLength, float totalLength);

}  // namespace ankora
