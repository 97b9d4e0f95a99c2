#pragma once

#include <QFont>

namespace ankora {

// "宋体", or the CJK serif installed in its place, at a point size.
QFont SongFont(double pointSize);
// The height of the primary screen in pixels (1080 without a screen).
int ScreenHeight();

}  // namespace ankora
