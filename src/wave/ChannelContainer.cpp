#include "wave/ChannelContainer.h"

#include <QPaintEvent>

#include "analysis/PlotGeometry.h"
#include "session/Session.h"
#include "wave/ChannelView.h"
#include "wave/WaveHost.h"

namespace ankora {

ChannelContainer::ChannelContainer(WaveHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    for (int i = 0; i < 3; ++i) {
        auto* view = new ChannelView(*this, host, i);
        view->setProperty("controlId", 0xE900 + i);
        views_[static_cast<size_t>(i)] = view;
        view->show();
    }
}

ChannelContainer::~ChannelContainer() = default;

void ChannelContainer::Arrange() {
    const Session& s = host_.GetSession();
    const int cx = width(), cy = height();
    const int maximised = s.MaximisedChannel();
    if (maximised >= 0 && maximised < 3) {
        for (int i = 0; i < 3; ++i) {
            ChannelView* v = View(i);
            if (i == s.SelectedChannel()) {
                v->setGeometry(MaximisedRect(cx, cy));
                v->show();
            } else {
                v->hide();
            }
        }
        return;
    }
    const auto rects = StackedRects(cx, cy);
    for (int i = 0; i < 3; ++i) {
        View(i)->setGeometry(rects[static_cast<size_t>(i)]);
        View(i)->show();
    }
}

void ChannelContainer::RepaintContainer() {
    Arrange();
    for (ChannelView* v : views_) v->update();
    update();
    if (host_.GetSession().Frame().fileLoaded && onRepaint) onRepaint();
}

void ChannelContainer::resizeEvent(QResizeEvent*) { Arrange(); }

void ChannelContainer::paintEvent(QPaintEvent*) {
    if (host_.GetSession().Frame().fileLoaded && onRepaint) onRepaint();
}

}  // namespace ankora
