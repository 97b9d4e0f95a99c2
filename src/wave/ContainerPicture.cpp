#include "wave/ContainerPicture.h"

#include <QPainter>

#include "analysis/PlotGeometry.h"
#include "session/Session.h"
#include "wave/ChannelPainter.h"
#include "wave/WaveFont.h"

namespace ankora {

QImage ContainerPicture(Session& session, QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(240, 240, 240));
    std::array<QRect, 3> rects = StackedRects(size.width(), size.height());
    const int maximised = session.MaximisedChannel();
    const bool alone = maximised >= 0 && maximised < 3;
    const QFont font = WaveFont();
    TraceBuffers buffers;
    QPainter out(&picture);
    for (int ch = 0; ch < 3; ++ch) {
        if (alone && ch != session.SelectedChannel()) continue;
        const QRect r = alone ? MaximisedRect(size.width(), size.height()) : rects[ch];
        if (r.width() < 1 || r.height() < 1) continue;
        session.SetViewSize(ch, r.size());
        QImage base(r.size(), QImage::Format_RGB32), composed(r.size(), QImage::Format_RGB32);
        PaintChannel(session, ch, base, composed, font, buffers);
        out.drawImage(r.topLeft(), composed);
        out.setPen(QColor(130, 130, 130));
        out.drawRect(r.adjusted(-1, -1, 0, 0));  // the view's border
    }
    return picture;
}

}  // namespace ankora
