#include "app/RibbonText.h"

#include <cmath>
#include <cstdlib>

#include "eval/EvaluationModel.h"

namespace ankora {

float ReadLengthText(const QString& text) {
    // Only the characters strtod understands matter; anything else ends the number.
    const QByteArray bytes = text.toLatin1();
    const char* begin = bytes.constData();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(v)) return 0.0f;
    return static_cast<float>(v);
}

int32_t ReadSpeedText(const QString& text) { return LeadingInt(text); }

}  // namespace ankora
