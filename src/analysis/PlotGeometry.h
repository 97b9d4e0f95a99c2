#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace ankora {

// Coordinates handed to the painter stay within this range, far outside any
// view, whatever the stored positions: the raster engine's fixed-point
// arithmetic would overflow beyond it.
inline constexpr int kDrawLimit = 1 << 20;
int DrawableCoordinate(double v);

// Horizontal scale of the time-domain plot, shared by the trace, the marker
// lines, the time axis and the bolt diagram.
struct TimeScale {
    int n = 0;          // trace points: the sample count, or the width when the record is longer
    float step = 1.0f;  // pixels per sample at zoom 1
    float zoom = 1.0f;
    int X(int64_t sample) const;              // x of a sample index, truncated
    int32_t SampleAt(int32_t cursorX) const;  // trunc(cursorX / step)
};
TimeScale MakeTimeScale(int width, int sampleCount, float zoom);

// Vertical scale of the trace. valid is false when there is nothing to scale
// by (a full scale of 0 or less), and then no trace is drawn.
struct TraceScale {
    int halfH = 0;
    float s = 0.0f;
    bool valid = false;
    int Y(float value) const;
};
TraceScale MakeTraceScale(int height, int32_t maxAmplitude, float ampFactor);
TraceScale MakeIntegratedScale(int height, const float* velocity, int count, float ampFactor);

// The trace polyline: from (0, H/2) through samples 1 .. min(n, count) - 1.
// fillPolygon, when not null, receives the half-cycle fill polygon (fill: +1
// upper, -1 lower). The vectors are reused to avoid allocating per paint.
template <typename T>
void BuildTrace(const T* values, int count, const TimeScale& ts, const TraceScale& vs, int fill,
                std::vector<QPoint>& trace, std::vector<QPoint>* fillPolygon);

int LegendX0(int width);

struct TimeTick {
    int x = 0;
    bool major = false;  // every 200 samples: longer, with a label
    QString label;
};
// Ticks of the time axis around the head (every 40 samples, labelled every
// 200), for the samples below n only: at most about n / 40 of them.
std::vector<TimeTick> TimeAxisTicks(const TimeScale& ts, int32_t headPos, int32_t intervalUs);

// Labels of an axis laid out from their measured widths. Each label starts
// just right of its tick, so no tick runs through its digits; a label that
// would run past the view's right edge or touch the label before it is left
// out; the unit goes right beside the last label kept.
struct AxisLabel {
    int tickX = 0;  // the tick it belongs to, in view pixels
    int width = 0;  // of its text
    QString text;
    int x = 0;  // where its text starts (set by the layout)
};
struct AxisLabels {
    std::vector<AxisLabel> labels;  // those kept, left to right
    int unitX = 0;
};
inline constexpr int kAxisLabelPad = 2;  // between a tick and its label
inline constexpr int kAxisLabelGap = 6;  // between two labels, or a label and the unit
AxisLabels LayOutAxisLabels(std::vector<AxisLabel> ticks, int unitWidth, int width);

// The legend of the time domain and its readout line, from measured widths:
// the legend stays at a third of the width, moved left to keep clear of the
// readout, and the readout goes under the legend when the two cannot share a line.
struct LegendLayout {
    std::array<int, 4> x{};  // each label; its colour line runs from there
    int lineY = 30;          // the colour lines
    int readoutX = 0;
    int readoutY = 10;
};
inline constexpr int kLegendLine = 30;  // length of a colour line
LegendLayout LayOutLegend(int width, const std::array<int, 4>& labelWidths, int textHeight,
                          int readoutWidth);

// The readout line of the time domain.
QString ReadoutText(float totalLength, float exposedLength, float anchorLength,
                    float cursorDistance, int32_t cursorPos, int32_t headPos, int32_t intervalUs);

// Container layout: three stacked views, or the maximised one.
std::array<QRect, 3> StackedRects(int cx, int cy);
QRect MaximisedRect(int cx, int cy);

// Spectrum, phase and energy plots (plot area ends 20 pixels above the bottom).
float SpectrumStepX(int width, int n);  // a short record is stretched over the width
float PhaseStepX(int width, int n);     // a long record is squeezed into the width
float PlotScaleY(int height, double lo,
                 double hi);  // 0 when hi <= lo: a flat trace on the baseline
int PlotY(double value, double lo, float scaleY, int height);
int PlotX(int index, float stepX, float zoom);
// Label of an axis tick at pixel xm, in kHz.
double TickKHz(int xm, float stepX, float zoom, float resolutionHz);
// Label of the energy axis tick i (0..9), in microseconds; shift is the
// number of entries the plot is scrolled by.
int EnergyTickUs(int i, int n, int32_t intervalUs, float zoom, double shift = 0.0);

}  // namespace ankora
