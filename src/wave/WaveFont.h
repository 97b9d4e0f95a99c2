#pragma once

#include <QFont>

#include "dialogs/Fonts.h"

namespace ankora {

// The font of the channel views: 10.5 points on screens up to 1050 pixels
// high, else 14.
QFont WaveFont();
bool SmallScreen();

}  // namespace ankora
