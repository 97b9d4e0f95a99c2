#include "analysis/Grading.h"

namespace ankora {

int32_t CompactnessGrade(int32_t percent) {
    if (percent >= 90) return 0;
    if (percent >= 80) return 1;
    if (percent >= 75) return 2;
    return 3;
}

QString CompactnessGradeName(int32_t grade) {
    static const char* const kNames[] = {"A", "B", "C", "D"};
    return grade >= 0 && grade <= 3 ? QString::fromLatin1(kNames[grade]) : QString();
}

QString QualityGradeName(int32_t grade) {
    static const char* const kNames[] = {"I", "II", "III", "IV"};
    return grade >= 0 && grade <= 3 ? QString::fromLatin1(kNames[grade]) : QString();
}

bool LengthCriterionHolds(float instrBoltLength, float totalLength) {
    const float diff = instrBoltLength - totalLength;
    const float quotient = totalLength / instrBoltLength;
    return diff <= 0.5f && static_cast<double>(quotient) >= 0.95;
}

}  // namespace ankora
