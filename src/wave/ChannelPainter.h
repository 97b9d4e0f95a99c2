#pragma once

#include <QByteArray>
#include <QFont>
#include <QImage>

#include "wave/WavePainter.h"

namespace ankora {

class Session;

// The time-domain plot up to its trace, kept by a view between paints: moving
// the cursor or a marker redraws what lies over the trace, not the trace.
struct TraceLayer {
    QImage image;
    QByteArray key;  // what it was drawn from
};

// Paints channel ch of a session as its view shows it: the plot of the current
// mode into base, then base with the overlay lines (markers, cursor, energy
// segments) into composed. Both images have the view's size. The window's
// views, `ankora-cli render` and the tests all paint through here; it reads the
// session and changes nothing in it.
// preview: a marker line being dragged, drawn where it would go.
void PaintChannel(const Session& session, int ch, QImage& base, QImage& composed, const QFont& font,
                  TraceBuffers& buffers, TraceLayer* layer = nullptr,
                  const MarkerPreview* preview = nullptr);

// Whether channel ch's view shows the channels' mean (通道平均) now.
bool ShowsChannelMean(const Session& session, int ch);

}  // namespace ankora
