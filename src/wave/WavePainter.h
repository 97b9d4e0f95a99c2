#pragma once

#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>
#include <vector>

#include "analysis/ChannelState.h"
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
};

QColor SelectedBackground();
QColor PlainBackground();

// The legend's and the readout's places in a view of that width, from the font's widths.
LegendLayout LegendFor(QPainter& p, int width, const QFont& font);
void DrawLegend(QPainter& p, int width, const QFont& font);
void DrawCentreLine(QPainter& p, QSize size);
// fill: +1 upper half-cycles, -1 lower, 0 none.
void DrawTrace(QPainter& p, QSize size, const ChannelState& c, int sampleCount, int fill,
               TraceBuffers& buffers);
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

// Overlay lines in not-XOR mode.
void DrawMarkerLines(QPainter& p, QSize size, const ChannelState& c, const TimeScale& ts);
void DrawCursorLine(QPainter& p, QSize size, const ChannelState& c, const TimeScale& ts);
void DrawSegmentLines(QPainter& p, QSize size, const ChannelState& c, const TimeScale& ts);

}  // namespace ankora
