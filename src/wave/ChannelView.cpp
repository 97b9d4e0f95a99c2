#include "wave/ChannelView.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cstdlib>

#include "dialogs/AmplitudeDialog.h"
#include "dialogs/FilterDialog.h"
#include "dialogs/Prompter.h"
#include "session/Commands.h"
#include "session/Session.h"
#include "wave/ChannelContainer.h"
#include "wave/ChannelPainter.h"
#include "wave/WaveFont.h"
#include "wave/WaveHost.h"

namespace ankora {

namespace {

// The menu text without its padding and its key names the undo step:
// "清除定位    Space" is 清除定位, "端      部" 端部.
QString StepName(int id) {
    QString text = CommandText(id).remove(QLatin1Char(' '));
    while (!text.isEmpty() && text.back().isLetter() && text.back().unicode() < 128) text.chop(1);
    return text;
}

// A grabbed marker follows the pointer only after it has moved this far, so
// that a click on a marker line still places the cursor.
constexpr int kDragStartPixels = 3;

}  // namespace

ChannelView::ChannelView(ChannelContainer& container, WaveHost& host, int channel)
    : QWidget(&container), container_(container), host_(host), channel_(channel) {
    setObjectName(QStringLiteral("ChannelView"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
}

Session& ChannelView::S() {
    // Commands that work in pixels use the size the view has now.
    Session& s = host_.GetSession();
    s.SetViewSize(channel_, size());
    return s;
}

ChannelState& ChannelView::State() { return host_.GetSession().Channel(channel_); }
const ChannelState& ChannelView::State() const { return host_.GetSession().Channel(channel_); }

void ChannelView::Relayout(int cx, int cy) {
    host_.GetSession().SetViewSize(channel_, QSize(cx, cy));
    const QSize size(std::max(cx, 1), std::max(cy, 1));
    // The images have the screen's pixels, so that nothing is scaled (blurred)
    // on the way to the screen.
    const qreal dpr = devicePixelRatioF();
    const QSize device = (QSizeF(size) * dpr).toSize();
    if (base_.size() == device && base_.devicePixelRatio() == dpr) return;
    base_ = QImage(device, QImage::Format_RGB32);
    base_.setDevicePixelRatio(dpr);
    composed_ = QImage(device, QImage::Format_RGB32);
    composed_.setDevicePixelRatio(dpr);
}

void ChannelView::resizeEvent(QResizeEvent*) { Relayout(width(), height()); }

void ChannelView::Render() {
    if (base_.deviceIndependentSize().toSize() != size() ||
        base_.devicePixelRatio() != devicePixelRatioF())
        Relayout(width(), height());
    PaintChannel(host_.GetSession(), channel_, base_, composed_, WaveFont(), buffers_, &trace_,
                 dragged_ ? &*dragged_ : nullptr);
}

void ChannelView::paintEvent(QPaintEvent*) {
    Render();
    QPainter p(this);
    p.drawImage(0, 0, composed_);
}

void ChannelView::mousePressEvent(QMouseEvent* event) {
    Session& s = S();
    if (event->button() == Qt::LeftButton) {
        // Selecting may work the results out again (a changed method): undoable.
        host_.Run(
            QStringLiteral("评判"), [&s, this] { return s.Press(channel_); }, this);
        grabFromX_ = event->position().toPoint().x();
        grabbed_ = s.MarkerAt(channel_, grabFromX_);
        dragged_.reset();
    } else if (event->button() == Qt::RightButton && !s.SpectralMode()) {
        ShowContextMenu(event->globalPosition().toPoint());
    } else if (event->button() == Qt::MiddleButton) {
        panFromX_ = event->position().toPoint().x();
        panFromScroll_ = s.Scroll();
    }
}

void ChannelView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int x = event->position().toPoint().x();
    const std::optional<MarkerPreview> dragged = dragged_;
    grabbed_.reset();
    dragged_.reset();
    if (dragged) {
        // The marker command on the sample let go at, as after a click there.
        Session& s = S();
        const RibbonValues typed = host_.ReadRibbon();
        const MarkerKind kind = dragged->kind;
        const int id = kind == MarkerKind::Head
                           ? ID_MARK_HEAD
                           : (kind == MarkerKind::FreeEnd ? ID_MARK_FREE_END : ID_MARK_BOTTOM);
        host_.Run(
            StepName(id), [&] { return s.MoveMarker(channel_, kind, x, typed); }, this);
        update();
        return;
    }
    host_.Show(S().Release(channel_, x), this);
}

void ChannelView::mouseMoveEvent(QMouseEvent* event) {
    const int x = event->position().toPoint().x();
    if (event->buttons() & Qt::MiddleButton) {
        // Dragging with the middle button moves a zoomed plot.
        host_.Show(S().ScrollTo(panFromScroll_ - (x - panFromX_)), this);
        return;
    }
    if (!(event->buttons() & Qt::LeftButton)) return;
    if (grabbed_ && (dragged_ || std::abs(x - grabFromX_) >= kDragStartPixels)) {
        dragged_ = MarkerPreview{*grabbed_, S().SampleAt(channel_, x)};
        update();
        return;
    }
    host_.Show(S().Drag(channel_, x), this);
}

void ChannelView::wheelEvent(QWheelEvent* event) {
    const int steps = event->angleDelta().y();
    if (steps == 0) {
        // A sideways wheel or a touchpad scrolls.
        const int dx =
            event->pixelDelta().x() != 0 ? event->pixelDelta().x() : event->angleDelta().x() / 2;
        if (dx != 0) host_.Show(S().ScrollTo(S().Scroll() - dx), this);
        return;
    }
    const bool in = steps > 0;
    const FrameState& f = host_.GetSession().Frame();
    if (in ? !f.CanExpand() : !f.CanCompress()) return;
    host_.Show(S().ZoomAt(channel_, event->position().toPoint().x(), in), this);
}

void ChannelView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    host_.Show(S().ToggleMaximise(channel_), this);
}

void ChannelView::keyPressEvent(QKeyEvent* event) {
    Session& s = S();
    switch (event->key()) {
        case Qt::Key_Space:
            host_.Run(
                StepName(ID_MARK_CLEAR), [&s, this] { return s.ClearMarkers(channel_); }, this);
            break;
        case Qt::Key_Left:
            host_.Show(s.Arrow(channel_, -1), this);
            break;
        case Qt::Key_Right:
            host_.Show(s.Arrow(channel_, +1), this);
            break;
        case Qt::Key_Up:
            host_.Show(s.Amplitude(channel_, true), this);
            break;
        case Qt::Key_Down:
            host_.Show(s.Amplitude(channel_, false), this);
            break;
        case Qt::Key_B:
            OpenFilterDialog();
            break;
        case Qt::Key_S:
            host_.RunCommand(ID_VIEW_TIME);
            break;
        case Qt::Key_Y:
            host_.RunCommand(ID_VIEW_SPECTRUM);
            break;
        case Qt::Key_X:
            host_.RunCommand(ID_VIEW_PHASE);
            break;
        case Qt::Key_E:
            host_.RunCommand(ID_VIEW_ENERGY);
            break;
        case Qt::Key_M:
            host_.Show(s.ToggleIntegrate(channel_), this);
            break;
        case Qt::Key_BracketLeft:
            host_.RunCommand(ID_ZOOM_OUT);
            break;
        case Qt::Key_BracketRight:
            host_.RunCommand(ID_ZOOM_IN);
            break;
        case Qt::Key_A:
            host_.RunCommand((event->modifiers() & Qt::ShiftModifier) ? ID_AUTO_PICK_ALL
                                                                      : ID_AUTO_PICK);
            break;
        case Qt::Key_G:
            host_.RunCommand(ID_EXP_GAIN);
            break;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            host_.RunCommand(ID_EXP_GAIN_UP);
            break;
        case Qt::Key_Minus:
            host_.RunCommand(ID_EXP_GAIN_DOWN);
            break;
        case Qt::Key_P:
            if (!(event->modifiers() & Qt::ControlModifier)) host_.RunCommand(ID_CHANNEL_AVERAGE);
            break;
        default:
            break;
    }
    if (event->key() == Qt::Key_R && (event->modifiers() & Qt::ControlModifier))
        host_.RunCommand(ID_FILE_PRINT_SETUP);
    QWidget::keyPressEvent(event);
}

void ChannelView::ShowContextMenu(const QPoint& globalPos) {
    QMenu menu(this);
    const CommandContext context{host_.GetSession().Frame(), host_.GetSession().Method(), false};
    for (const int id : ChannelMenuIds()) {
        if (id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* a = menu.addAction(CommandText(id));
        a->setData(id);
        a->setEnabled(CommandEnabled(id, context));
    }
    QAction* chosen = host_.Prompt().Popup(menu, globalPos);
    if (chosen && chosen->isEnabled()) RunMenuCommand(chosen->data().toInt());
}

void ChannelView::RunMenuCommand(int id) {
    Session& s = S();
    const QString text = StepName(id);
    const auto marker = [&](MarkerKind kind) {
        const RibbonValues typed = host_.ReadRibbon();
        host_.Run(
            text, [&] { return s.PlaceMarker(channel_, kind, typed); }, this);
    };
    const auto segment = [&](SegmentCommand command) {
        host_.Run(
            text, [&] { return s.Segment(channel_, command); }, this);
    };
    switch (id) {
        case ID_MARK_HEAD:
            marker(MarkerKind::Head);
            break;
        case ID_MARK_FREE_END:
            marker(MarkerKind::FreeEnd);
            break;
        case ID_MARK_BOTTOM:
            marker(MarkerKind::Bottom);
            break;
        case ID_MARK_DEFECT_START:
            marker(MarkerKind::DefectStart);
            break;
        case ID_MARK_DEFECT_END:
            marker(MarkerKind::DefectEnd);
            break;
        case ID_SEGMENT_INCIDENT:
            segment(SegmentCommand::Incident);
            break;
        case ID_SEGMENT_REFLECTED:
            segment(SegmentCommand::Reflected);
            break;
        case ID_SEGMENT_CLEAR:
            segment(SegmentCommand::Clear);
            break;
        case ID_MARK_AMPLITUDE:
            OpenAmplitudeDialog();
            break;
        case ID_MARK_CLEAR:
            host_.Run(
                text, [&] { return s.ClearMarkers(channel_); }, this);
            break;
        case ID_MARK_FILTER:
            OpenFilterDialog();
            break;
        default:
            break;
    }
}

void ChannelView::OnSetFilter(int32_t filterHz) {
    Session& s = host_.GetSession();
    host_.Run(
        QStringLiteral("数字滤波"), [&] { return s.SetFilter(channel_, filterHz); }, this);
}

void ChannelView::OnSetAmplitude(int32_t maxAmplitude) {
    Session& s = host_.GetSession();
    host_.Run(
        QStringLiteral("幅值"), [&] { return s.SetAmplitude(channel_, maxAmplitude); }, this);
}

void ChannelView::OnSetSystemSpeed(int32_t speed) { host_.GetSession().SetSystemSpeed(speed); }

void ChannelView::OpenFilterDialog() {
    FilterDialog dialog(this, State().filterHz, host_.Prompt(),
                        [this](int32_t v) { OnSetFilter(v); });
    host_.Prompt().Exec(dialog);
}

void ChannelView::OpenAmplitudeDialog() {
    AmplitudeDialog dialog(this, State().maxAmplitude, [this](int32_t v) { OnSetAmplitude(v); });
    host_.Prompt().Exec(dialog);
}

}  // namespace ankora
