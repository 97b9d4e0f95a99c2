#include "wave/ChannelPainter.h"

#include <QDataStream>
#include <QIODevice>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "session/Session.h"

namespace ankora {

namespace {

// Everything the trace layer depends on.
QByteArray TraceKey(const Session& s, int ch, QSize sz, const QFont& font) {
    const ChannelState& c = s.Channel(ch);
    const FrameState& f = s.Frame();
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << sz << (s.SelectedChannel() == ch) << f.fillUpper << f.fillLower << c.zoom << c.ampFactor
        << c.maxAmplitude << c.integrateMode << c.traceWidth << s.Current().data.sampleCount
        << quint64(c.buffersVersion) << font.toString();
    return key;
}

// Background, legend, centre line and trace.
void PaintTrace(QPainter& p, const Session& s, int ch, QSize sz, const QFont& font,
                TraceBuffers& buffers) {
    const ChannelState& c = s.Channel(ch);
    const FrameState& frame = s.Frame();
    p.fillRect(QRect(QPoint(0, 0), sz),
               s.SelectedChannel() == ch ? SelectedBackground() : PlainBackground());
    DrawLegend(p, sz.width(), font);
    DrawCentreLine(p, sz);
    DrawTrace(p, sz, c, s.Current().data.sampleCount,
              frame.fillUpper ? 1 : (frame.fillLower ? -1 : 0), buffers);
}

void PaintBase(QPainter& p, const Session& s, int ch, QSize sz, const QFont& font,
               TraceBuffers& buffers, TraceLayer* layer) {
    const ChannelState& c = s.Channel(ch);
    const TestRecord& rec = s.Current().data;
    const FrameState& frame = s.Frame();
    const bool timeDomain = !s.SpectralMode();
    const int n = std::clamp(rec.sampleCount, 0, 2048);
    if (!frame.fileLoaded || !timeDomain) {
        p.fillRect(QRect(QPoint(0, 0), sz),
                   s.SelectedChannel() == ch ? SelectedBackground() : PlainBackground());
    }
    if (!frame.fileLoaded) {
        if (timeDomain) DrawLegend(p, sz.width(), font);
        DrawCentreLine(p, sz);
        if (timeDomain) DrawReadout(p, sz.width(), ReadoutText(0, 0, 0, 0, -1, 0, 0), font);
        return;
    }
    if (!timeDomain) {
        switch (frame.viewMode) {
            case ID_VIEW_SPECTRUM: {
                const PlotScale scale = SpectrumPlotScale(c, n, sz.width(), sz.height());
                DrawSpectrumPlot(p, sz, c, n, scale, c.spectrum.resolutionHz, buffers);
                DrawSpectrumReadouts(p, sz.width(), SpectrumReadoutsFor(c, n, scale.stepX), font);
                break;
            }
            case ID_VIEW_PHASE:
                DrawPhasePlot(p, sz, c, n, PhasePlotScale(n, sz.width(), sz.height()),
                              c.spectrum.resolutionHz, buffers);
                break;
            case ID_VIEW_ENERGY:
                DrawEnergyPlot(p, sz, c, n, EnergyPlotScale(c, n, sz.width(), sz.height()),
                               rec.sampleIntervalUs, buffers);
                break;
            default:
                break;
        }
        return;
    }
    const TimeScale ts = MakeTimeScale(sz.width(), rec.sampleCount, c.zoom);
    if (layer) {
        const QByteArray key = TraceKey(s, ch, sz, font);
        if (layer->key != key || layer->image.size() != sz) {
            layer->image = QImage(sz, QImage::Format_RGB32);
            QPainter t(&layer->image);
            PaintTrace(t, s, ch, sz, font, buffers);
            layer->key = key;
        }
        p.drawImage(0, 0, layer->image);
    } else {
        PaintTrace(p, s, ch, sz, font, buffers);
    }
    DrawBoltDiagram(p, sz, c, ts);
    if (s.MaximisedChannel() == ch) DrawTimeAxis(p, sz, ts, c.headPos, rec.sampleIntervalUs);
    DrawReadout(p, sz.width(),
                ReadoutText(c.totalLength, c.exposedLength, c.anchorLength, c.cursorDistance,
                            c.cursorPos, c.headPos, rec.sampleIntervalUs),
                font);
}

}  // namespace

void PaintChannel(const Session& s, int ch, QImage& base, QImage& composed, const QFont& font,
                  TraceBuffers& buffers, TraceLayer* layer) {
    const QSize sz = base.size();
    {
        QPainter p(&base);
        PaintBase(p, s, ch, sz, font, buffers, layer);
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
