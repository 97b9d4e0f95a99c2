#include "wave/DrawView.h"

#include <QPaintEvent>

#include "analysis/PlotGeometry.h"
#include "session/Session.h"
#include "wave/MyView.h"
#include "wave/WaveHost.h"

namespace ankora {

CDrawView::CDrawView(WaveHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    for (int i = 0; i < 3; ++i) {
        auto* view = new CMyView(*this, host, i);
        view->setProperty("controlId", 0xE900 + i);
        views_[static_cast<size_t>(i)] = view;
        view->show();
    }
}

CDrawView::~CDrawView() = default;

void CDrawView::Arrange() {
    const Session& s = host_.GetSession();
    const int cx = width(), cy = height();
    const int maximised = s.MaximisedChannel();
    if (maximised >= 0 && maximised < 3) {
        for (int i = 0; i < 3; ++i) {
            CMyView* v = View(i);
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

void CDrawView::RepaintContainer() {
    Arrange();
    for (CMyView* v : views_) v->update();
    update();
    if (host_.GetSession().Frame().fileLoaded && onRepaint) onRepaint();
}

void CDrawView::resizeEvent(QResizeEvent*) { Arrange(); }

void CDrawView::paintEvent(QPaintEvent*) {
    if (host_.GetSession().Frame().fileLoaded && onRepaint) onRepaint();
}

}  // namespace ankora
