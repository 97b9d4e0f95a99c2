#include "wave/DrawView.h"

#include <QPaintEvent>

#include "app/FrameState.h"
#include "wave/MyView.h"
#include "wave/PlotGeometry.h"
#include "wave/WaveHost.h"

namespace ankora {

CDrawView::CDrawView(WaveHost& host, QWidget* parent)
    : QWidget(parent),
      host_(host),
      current_(std::make_unique<TestFile>()),
      print_(std::make_unique<TestFile>()) {
    for (int i = 0; i < 3; ++i) {
        auto* view = new CMyView(*this, host, i);
        view->setProperty("controlId", 0xE900 + i);
        views_[static_cast<size_t>(i)] = view;
        view->show();
    }
}

CDrawView::~CDrawView() = default;

void CDrawView::Arrange() {
    const int cx = width(), cy = height();
    if (maximisedChannel >= 0 && maximisedChannel < 3) {
        for (int i = 0; i < 3; ++i) {
            CMyView* v = View(i);
            if (i == selectedChannel) {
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
    if (host_.Frame().fileLoaded) host_.ShowRecordStatus(current_->data);
}

void CDrawView::resizeEvent(QResizeEvent*) { Arrange(); }

void CDrawView::paintEvent(QPaintEvent*) {
    if (host_.Frame().fileLoaded) host_.ShowRecordStatus(current_->data);
}

}  // namespace ankora
