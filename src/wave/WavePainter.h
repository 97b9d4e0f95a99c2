#pragma once

#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>
#include <vector>

#include "analysis/ChannelState.h"
#include "analysis/Markers.h"
#include "analysis/PlotGeometry.h"
#include "analysis/SpectralPlots.h"

class QPainter;

namespace ankora {

// Drawing of a channel view's layers. Each function draws on any QPainter
// (screen image, printer, test image) within a client size and changes no
// state of the view; the vectors in TraceBuffers are reused between paints.
struct TraceBuffers {
    std::vector<QPoint> trace;
    std::vector<QPoint> fill;
    std::vector<float> shown;  // the values drawn, when they are not the channel's own
    std::vector<int16_t> whole;
};

// What a trace shows beyond the channel's own samples: the channels' mean in
// their place, and the exponential gain from sample gainFrom on.
struct TraceDisplay {
    const std::vector<float>* mean = nullptr;
    float expGainPerMs = 0.0f;  // 0: none
    int32_t gainFrom = 0;
    int32_t intervalUs = 0;
    bool Plain() const { return mean == nullptr && !(expGainPerMs > 0.0f); }
};

// A marker line being dragged: drawn at sample in place of its own.
struct MarkerPreview {
    MarkerKind kind = MarkerKind::Head;
    int32_t sample = 0;
};

QColor SelectedBackground();
QColor PlainBackground();

// The legend's and the readout's places in a view of that width, from the font's widths.
LegendLayout LegendFor(QPainter& p, int width, const QFont& font);
void DrawLegend(QPainter& p, int width, const QFont& font);
void DrawCentreLine(QPainter& p, QSize size);
// fill: +1 upper half-cycles, -1 lower, 0 none.
void DrawTrace(QPainter& p, QSize size, const ChannelState& c, int sampleCount, int fill,
               TraceBuffers& buffers, const TraceDisplay& display = {});
// The note over a view that shows the channels' mean, under the readout.
void DrawMeanLabel(QPainter& p, int width, const QString& text, const QFont& font);
void DrawBoltDiagram(QPainter& p, QSize size, const ChannelState& c, const TimeScale& ts);
// scroll: pixels of the zoomed plot left of the view (every plot below takes it).
void DrawTimeAxis(QPainter& p, QSize size, const TimeScale& ts, int32_t headPos, int32_t intervalUs,
                  int scroll = 0);
void DrawReadout(QPainter& p, int width, const QString& text, const QFont& font);

// Spectral modes: the plot of entries 0..n-1 above the axis, at the given scale.
void DrawSpectrumPlot(QPainter& p, QSize size, const ChannelState& c, int n, const PlotScale& scale,
                      float resolutionHz, TraceBuffers& buffers, int scroll = 0);
void DrawSpectrumReadouts(QPainter& p, int width, const SpectrumReadouts& readouts,
                          const QFont& font);
void DrawPhasePlot(QPainter& p, QSize size, const ChannelState& c, int n, const PlotScale& scale,
                   float resolutionHz, TraceBuffers& buffers, int scroll = 0);
void DrawEnergyPlot(QPainter& p, QSize size, const ChannelState& c, int n, const PlotScale& scale,
                    int32_t intervalUs, TraceBuffers& buffers, int scroll = 0);

// Overlay lines in not-XOR mode. Markers the picker was unsure of are dashed.
void DrawMarkerLines(QPainter& p, QSize size, const ChannelState& c, const TimeScale& ts,
                     const MarkerPreview* preview = nullptr);
void DrawCursorLine(QPainter& p, QSize size, const ChannelState& c, const TimeScale& ts);
// shown: the values the trace drew when not the channel's own (the lines start on the trace).
void DrawSegmentLines(QPainter& p, QSize size, const ChannelState& c, const TimeScale& ts,
                      const std::vector<float>* shown = nullptr);

}  // namespace ankora
