#include "wave/ChannelPainter.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

#include "session/Session.h"

namespace ankora {

namespace {

void PaintBase(QPainter& p, const Session& s, int ch, QSize sz, const QFont& font,
               TraceBuffers& buffers) {
    const ChannelState& c = s.Channel(ch);
    const CFileData& rec = s.Current().data;
    const FrameState& frame = s.Frame();
    const bool timeDomain = !s.SpectralMode();
    const int n = std::clamp(rec.sampleCount, 0, 2048);
    p.fillRect(QRect(QPoint(0, 0), sz),
               s.SelectedChannel() == ch ? SelectedBackground() : PlainBackground());
    if (!frame.fileLoaded) {
        if (timeDomain) DrawLegend(p, sz.width(), font);
        DrawCentreLine(p, sz);
        if (timeDomain) DrawReadout(p, sz.width(), ReadoutText(0, 0, 0, 0, -1, 0, 0), font);
        return;
    }
    if (!timeDomain) {
        switch (frame.viewMode) {
            case ID_MENU_LIST: {
                const PlotScale scale = SpectrumPlotScale(c, n, sz.width(), sz.height());
                DrawSpectrumPlot(p, sz, c, n, scale, c.spectrum.resolutionHz, buffers);
                DrawSpectrumReadouts(p, sz.width(), SpectrumReadoutsFor(c, n, scale.stepX), font);
                break;
            }
            case ID_MENU_XIANGWEI:
                DrawPhasePlot(p, sz, c, n, PhasePlotScale(n, sz.width(), sz.height()),
                              c.spectrum.resolutionHz, buffers);
                break;
            case ID_MENU_ENERAY:
                DrawEnergyPlot(p, sz, c, n, EnergyPlotScale(c, n, sz.width(), sz.height()),
                               rec.sampleIntervalUs, buffers);
                break;
            default:
                break;
        }
        return;
    }
    const TimeScale ts = MakeTimeScale(sz.width(), rec.sampleCount, c.zoom);
    DrawLegend(p, sz.width(), font);
    DrawCentreLine(p, sz);
    DrawTrace(p, sz, c, rec.sampleCount, frame.fillUpper ? 1 : (frame.fillLower ? -1 : 0), buffers);
    DrawBoltDiagram(p, sz, c, ts);
    if (s.MaximisedChannel() == ch) DrawTimeAxis(p, sz, ts, c.headPos, rec.sampleIntervalUs);
    DrawReadout(p, sz.width(),
                ReadoutText(c.totalLength, c.exposedLength, c.anchorLength, c.cursorDistance,
                            c.cursorPos, c.headPos, rec.sampleIntervalUs),
                font);
}

}  // namespace

void PaintChannel(const Session& s, int ch, QImage& base, QImage& composed, const QFont& font,
                  TraceBuffers& buffers) {
    const QSize sz = base.size();
    {
        QPainter p(&base);
        PaintBase(p, s, ch, sz, font, buffers);
    }
    if (composed.size() != sz || composed.format() != base.format()) {
        composed = base.copy();
    } else {
        std::memcpy(composed.bits(), base.constBits(), static_cast<size_t>(base.sizeInBytes()));
    }
    if (!s.Frame().fileLoaded) return;
    const ChannelState& c = s.Channel(ch);
    QPainter q(&composed);
    const TimeScale ts = MakeTimeScale(sz.width(), s.Current().data.sampleCount, c.zoom);
    if (!s.SpectralMode()) {
        DrawMarkerLines(q, sz, c, ts);
        if (s.Method() == 2) DrawSegmentLines(q, sz, c, ts);
    }
    if (s.SelectedChannel() == ch) DrawCursorLine(q, sz, c, ts);
}

}  // namespace ankora
