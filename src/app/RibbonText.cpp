#include "app/RibbonText.h"

#include "text/NumberText.h"

namespace ankora {

float ReadLengthText(const QString& text) { return static_cast<float>(LeadingDouble(text)); }

int32_t ReadSpeedText(const QString& text) { return LeadingInt(text); }

}  // namespace ankora
