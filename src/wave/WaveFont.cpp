#include "wave/WaveFont.h"

namespace ankora {

bool SmallScreen() { return ScreenHeight() <= 1050; }

QFont WaveFont() { return SongFont(SmallScreen() ? 10.5 : 14.0); }

}  // namespace ankora
