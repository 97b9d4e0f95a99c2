#pragma once

#include <QFont>

namespace ankora {

// "宋体", or the CJK serif installed in its place; 10.5 points on screens up to
// 1050 pixels high, else 14.
QFont SongFont(double pointSize);
QFont WaveFont();
bool SmallScreen();

}  // namespace ankora
