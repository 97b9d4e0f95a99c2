#include "wave/ChannelPainter.h"

#include <QDataStream>
#include <QIODevice>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "session/Session.h"

namespace ankora {

namespace {

// The gain counts from the head marker, or from the first sample without one.
int32_t GainFrom(const ChannelState& c) { return c.headSet == 1 && c.headPos > 0 ? c.headPos : 0; }

// Everything the trace layer depends on.
QByteArray TraceKey(const Session& s, int ch, QSize sz, qreal dpr, const QFont& font) {
    const ChannelState& c = s.Channel(ch);
    const FrameState& f = s.Frame();
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << sz << dpr << (s.SelectedChannel() == ch) << f.fillUpper << f.fillLower << c.zoom
        << c.ampFactor << c.maxAmplitude << c.integrateMode << c.traceWidth
        << s.Current().data.sampleCount << quint64(c.buffersVersion) << s.Scroll()
        << font.toString();
    if (f.expGain) out << f.expGainPerMs << GainFrom(c) << s.Current().data.sampleIntervalUs;
    if (ShowsChannelMean(s, ch)) out << quint64(s.MeanVersion());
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
    TraceDisplay display;
    display.intervalUs = s.Current().data.sampleIntervalUs;
    if (frame.expGain) {
        display.expGainPerMs = frame.expGainPerMs;
        display.gainFrom = GainFrom(c);
    }
    const bool mean = ShowsChannelMean(s, ch);
    if (mean && !s.Mean().values.empty()) display.mean = &s.Mean().values;
    p.translate(-s.Scroll(), 0);
    DrawTrace(p, sz, c, s.Current().data.sampleCount,
              frame.fillUpper ? 1 : (frame.fillLower ? -1 : 0), buffers, display);
    p.translate(s.Scroll(), 0);
    if (mean) DrawMeanLabel(p, sz.width(), ChannelMeanLabel(s.Mean()), font);
}

void PaintBase(QPainter& p, const Session& s, int ch, QSize sz, qreal dpr, const QFont& font,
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
    const int scroll = s.Scroll();
    if (!timeDomain) {
        switch (frame.viewMode) {
            case ID_VIEW_SPECTRUM: {
                const PlotScale scale = SpectrumPlotScale(c, n, sz.width(), sz.height());
                DrawSpectrumPlot(p, sz, c, n, scale, c.spectrum.resolutionHz, buffers, scroll);
                DrawSpectrumReadouts(p, sz.width(), SpectrumReadoutsFor(c, n, scale.stepX), font);
                break;
            }
            case ID_VIEW_PHASE:
                DrawPhasePlot(p, sz, c, n, PhasePlotScale(n, sz.width(), sz.height()),
                              c.spectrum.resolutionHz, buffers, scroll);
                break;
            case ID_VIEW_ENERGY:
                DrawEnergyPlot(p, sz, c, n, EnergyPlotScale(c, n, sz.width(), sz.height()),
                               rec.sampleIntervalUs, buffers, scroll);
                break;
            default:
                break;
        }
        return;
    }
    const TimeScale ts = MakeTimeScale(sz.width(), rec.sampleCount, c.zoom);
    if (layer) {
        const QByteArray key = TraceKey(s, ch, sz, dpr, font);
        const QSize device = (QSizeF(sz) * dpr).toSize();
        if (layer->key != key || layer->image.size() != device) {
            layer->image = QImage(device, QImage::Format_RGB32);
            layer->image.setDevicePixelRatio(dpr);
            QPainter t(&layer->image);
            PaintTrace(t, s, ch, sz, font, buffers);
            layer->key = key;
        }
        p.drawImage(0, 0, layer->image);
    } else {
        PaintTrace(p, s, ch, sz, font, buffers);
    }
    p.translate(-scroll, 0);
    DrawBoltDiagram(p, sz, c, ts);
    p.translate(scroll, 0);
    // The axis counts from the head: without one there is none, maximised or not.
    if (s.MaximisedChannel() == ch && c.headPos > 0)
        DrawTimeAxis(p, sz, ts, c.headPos, rec.sampleIntervalUs, scroll);
    DrawReadout(p, sz.width(),
                ReadoutText(c.totalLength, c.exposedLength, c.anchorLength, c.cursorDistance,
                            c.cursorPos, c.headPos, rec.sampleIntervalUs),
                font);
}

}  // namespace

bool ShowsChannelMean(const Session& s, int ch) {
    const FrameState& f = s.Frame();
    return f.channelAverage == 1 && f.fileLoaded == 1 && !f.SpectralMode() &&
           s.SelectedChannel() == ch;
}

void PaintChannel(const Session& s, int ch, QImage& base, QImage& composed, const QFont& font,
                  TraceBuffers& buffers, TraceLayer* layer, const MarkerPreview* preview) {
    // Painted in the view's pixels onto images of the screen's pixels: sharp
    // at any scaling.
    const QSize sz = base.deviceIndependentSize().toSize();
    const qreal dpr = base.devicePixelRatio();
    {
        QPainter p(&base);
        PaintBase(p, s, ch, sz, dpr, font, buffers, layer);
    }
    if (composed.size() != base.size() || composed.format() != base.format() ||
        composed.devicePixelRatio() != dpr) {
        composed = base.copy();
    } else {
        std::memcpy(composed.bits(), base.constBits(), static_cast<size_t>(base.sizeInBytes()));
    }
    if (!s.Frame().fileLoaded) return;
    const ChannelState& c = s.Channel(ch);
    QPainter q(&composed);
    const TimeScale ts = MakeTimeScale(sz.width(), s.Current().data.sampleCount, c.zoom);
    q.translate(-s.Scroll(), 0);
    if (!s.SpectralMode()) {
        DrawMarkerLines(q, sz, c, ts, preview);
        if (s.Method() == 2)
            DrawSegmentLines(q, sz, c, ts, buffers.shown.empty() ? nullptr : &buffers.shown);
    }
    if (s.SelectedChannel() == ch) DrawCursorLine(q, sz, c, ts);
}

}  // namespace ankora
