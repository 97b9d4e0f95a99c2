#pragma once

#include <QColor>

namespace ankora {

// The markers look the same on screen and on paper.
inline const QColor kHeadColour(0, 0, 255);
inline const QColor kFreeEndColour(128, 124, 124);
inline const QColor kBottomColour(255, 0, 0);

}  // namespace ankora
