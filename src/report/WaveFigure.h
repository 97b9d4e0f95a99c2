#pragma once

#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QPainter;

namespace ankora {

struct WaveFigureData;

// The report's wave figure of a test's channel: the wave with the markers and
// the time axis, and the bolt schematic under it. Rectangles are (a, b, r, d) =
// (left, top, right edge, bottom edge) in device units. The fill flags are
// those of the window when the job started.
struct Fills {
    bool upper = false;
    bool lower = false;
};

// The markers the wave figure drew, for the schematic that follows it.
struct DrawnMarkers {
    bool head = false, freeEnd = false, bottom = false;
};

DrawnMarkers DrawWaveFigure(QPainter& p, int a, int b, int r, int d, const WaveFigureData& wave,
                            Fills fills);
void DrawBoltSchematic(QPainter& p, int a, int b, int r, int d, const WaveFigureData& wave,
                       DrawnMarkers drawn);
void DrawCompactWaveFigure(QPainter& p, int a, int t, int r, int b, const WaveFigureData& wave,
                           Fills fills);

// The full scale a figure draws with: the saved one, or for a saved 0 (or
// less) the largest sample, so that the wave stays inside its figure.
int32_t FigureFullScale(const WaveFigureData& wave);

// The time axis under a wave: ticks every 40 samples from the head and a label
// every 200 samples in milliseconds, thinned to every 400, 1000, 2000 ...
// samples where labels would touch; only labels that lie wholly inside
// [a, r] with room for the unit after the last one.
struct TimeAxisPlan {
    std::vector<int> minor, major;  // tick x positions
    struct Label {
        int x = 0;  // the label's left edge
        QString text;
    };
    std::vector<Label> labels;
    int unitX = -1;  // left edge of the unit, beside the last label; -1 without labels
};
// first is the sample drawn at a; a figure of part of the record (part) may
// label every 40 or 100 samples where that leaves room.
TimeAxisPlan PlanTimeAxis(int a, int r, float kx, int first, int32_t head, int64_t end,
                          int32_t intervalUs, const std::function<int(const QString&)>& textWidth,
                          bool part = false);

// The depth scale under the time axis: metres from the head every 0.1, 0.2,
// 0.5, 1, 2, 5 ... m, as dense as the labels allow, up to the end of the figure.
TimeAxisPlan PlanDepthScale(int a, int r, float kx, int first, int end, const WaveFigureData& wave,
                            const std::function<int(const QString&)>& textWidth);

}  // namespace ankora
