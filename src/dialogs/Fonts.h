#pragma once

#include <QFont>

class QPainter;
class QString;

namespace ankora {

// "宋体", or the CJK serif installed in its place, at a point size.
QFont SongFont(double pointSize);
// The height of the primary screen in pixels (1080 without a screen).
int ScreenHeight();

// Text with its top-left corner at (x, y), as the views and reports place their texts.
void TextAt(QPainter& p, int x, int y, const QString& text);

}  // namespace ankora
