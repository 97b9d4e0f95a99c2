#pragma once

class QPainter;

namespace ankora {

// The width of the report's lines on the painter's device: one device pixel
// is a hair at 600 dpi, so lines grow with the page (4 px on an A4 page at
// 600 dpi, 2 px on a page picture, 1 px on a screen-sized picture).
int ReportLineWidth(const QPainter& p);

}  // namespace ankora
