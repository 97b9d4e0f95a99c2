#pragma once

#include <QRect>

class QPainter;

namespace ankora {

class TestFile;

// The report's wave figure of a test's channel c (its current channel): the
// wave with the markers and the time axis, and the bolt schematic under it.
// Rectangles are (a, b, r, d) = (left, top, right edge, bottom edge) in device
// units. The fill flags are those of the window when the job started.
struct Fills {
    bool upper = false;
    bool lower = false;
};

// The markers the wave figure drew, for the schematic that follows it.
struct DrawnMarkers {
    bool head = false, freeEnd = false, bottom = false;
};

DrawnMarkers DrawWaveFigure(QPainter& p, int a, int b, int r, int d, const TestFile& file,
                            Fills fills);
void DrawBoltSchematic(QPainter& p, int a, int b, int r, int d, const TestFile& file,
                       DrawnMarkers drawn);
void DrawCompactWaveFigure(QPainter& p, int a, int t, int r, int b, const TestFile& file,
                           Fills fills);

}  // namespace ankora
