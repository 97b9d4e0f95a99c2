#include "wave/ChannelContainer.h"

#include <QPaintEvent>
#include <QScrollBar>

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
    scrollBar_ = new QScrollBar(Qt::Horizontal, this);
    scrollBar_->hide();
    connect(scrollBar_, &QScrollBar::valueChanged, this,
            [this](int value) { host_.Show(host_.GetSession().ScrollTo(value), this); });
}

ChannelContainer::~ChannelContainer() = default;

void ChannelContainer::UpdateScrollBar() {
    const Session& s = host_.GetSession();
    const int range = s.ScrollRange();
    const QSignalBlocker block(scrollBar_);
    scrollBar_->setRange(0, range);
    scrollBar_->setPageStep(std::max(1, View(0)->width()));
    scrollBar_->setSingleStep(20);
    scrollBar_->setValue(s.Scroll());
    scrollBar_->setVisible(range > 0);
}

void ChannelContainer::Arrange() {
    const Session& s = host_.GetSession();
    const int cx = width();
    int cy = height();
    // A zoomed plot wider than the views: the scroll bar under them.
    UpdateScrollBar();
    if (!scrollBar_->isHidden()) {
        const int bar = scrollBar_->sizeHint().height();
        scrollBar_->setGeometry(10, cy - bar, std::max(0, cx - 20), bar);
        cy -= bar;
    }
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
    // The views' new sizes may change the range, and with it the bar.
    if ((host_.GetSession().ScrollRange() > 0) == scrollBar_->isHidden()) Arrange();
    for (ChannelView* v : views_) v->update();
    update();
    if (host_.GetSession().Frame().fileLoaded && onRepaint) onRepaint();
}

void ChannelContainer::resizeEvent(QResizeEvent*) { Arrange(); }

void ChannelContainer::paintEvent(QPaintEvent*) {
    if (host_.GetSession().Frame().fileLoaded && onRepaint) onRepaint();
}

}  // namespace ankora
