#include "wave/MyView.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <cstring>

#include "app/CommandIds.h"
#include "app/FrameState.h"
#include "dialogs/Prompter.h"
#include "dialogs/SetLvBoDlg.h"
#include "dialogs/SetMVDlg.h"
#include "dsp/Compactness.h"
#include "eval/Evaluation.h"
#include "record/FileData.h"
#include "wave/DrawView.h"
#include "wave/SpectralPlots.h"
#include "wave/WaveFont.h"
#include "wave/WaveHost.h"

namespace ankora {

CMyView::CMyView(CDrawView& container, WaveHost& host, int channel)
    : QWidget(&container), container_(container), host_(host) {
    state_.channel = channel;
    setObjectName(QStringLiteral("MyView"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
}

const CFileData& CMyView::Record() const { return container_.Current().data; }
bool CMyView::Selected() const { return container_.selectedChannel == state_.channel; }
bool CMyView::TimeDomain() const { return container_.spectralMode == 0; }

TimeScale CMyView::Scale() const {
    return MakeTimeScale(width(), Record().sampleCount, state_.zoom);
}

void CMyView::Relayout(int cx, int cy) {
    const QSize size(std::max(cx, 1), std::max(cy, 1));
    if (base_.size() == size) return;
    base_ = QImage(size, QImage::Format_RGB32);
    composed_ = QImage(size, QImage::Format_RGB32);
}

void CMyView::resizeEvent(QResizeEvent*) { Relayout(width(), height()); }

void CMyView::Render() {
    if (base_.size() != size()) Relayout(width(), height());
    const FrameState& frame = host_.Frame();
    const CFileData& rec = Record();
    const QSize sz = base_.size();
    const QFont font = WaveFont();
    const int n = std::clamp(rec.sampleCount, 0, 2048);
    {
        QPainter p(&base_);
        p.fillRect(QRect(QPoint(0, 0), sz), Selected() ? SelectedBackground() : PlainBackground());
        if (!frame.fileLoaded) {
            if (TimeDomain()) DrawLegend(p, sz.width(), font);
            DrawCentreLine(p, sz);
            if (TimeDomain()) DrawReadout(p, sz.width(), ReadoutText(0, 0, 0, 0, -1, 0, 0), font);
        } else if (!TimeDomain()) {
            switch (frame.viewMode) {
                case ID_MENU_LIST: {
                    SpectrumResult r;
                    const double lo = PrepareSpectrumPlot(state_, rec, sz.width(), sz.height(), r);
                    host_.Frame().spectrumResult = r;
                    DrawSpectrumPlot(p, sz, state_, n, lo, r.resolutionHz, buffers_);
                    UpdateSpectrumReadouts(state_, n, r.resolutionHz);
                    DrawSpectrumReadouts(p, sz.width(), state_, font);
                    break;
                }
                case ID_MENU_XIANGWEI:
                    PreparePhasePlot(state_, n, sz.width(), sz.height());
                    DrawPhasePlot(p, sz, state_, n, frame.spectrumResult.resolutionHz, buffers_);
                    break;
                case ID_MENU_ENERAY: {
                    const double lo = PrepareEnergyPlot(state_, rec, sz.width(), sz.height());
                    DrawEnergyPlot(p, sz, state_, n, lo, rec.sampleIntervalUs, buffers_);
                    break;
                }
                default:
                    break;
            }
        } else {
            const TimeScale ts = MakeTimeScale(sz.width(), rec.sampleCount, state_.zoom);
            DrawLegend(p, sz.width(), font);
            DrawCentreLine(p, sz);
            DrawTrace(p, sz, state_, rec.sampleCount,
                      frame.fillUpper ? 1 : (frame.fillLower ? -1 : 0), buffers_);
            DrawBoltDiagram(p, sz, state_, ts);
            if (container_.maximisedChannel == state_.channel) {
                DrawTimeAxis(p, sz, ts, state_.headPos, rec.sampleIntervalUs);
            }
            DrawReadout(p, sz.width(),
                        ReadoutText(state_.totalLength, state_.exposedLength, state_.anchorLength,
                                    state_.cursorDistance, state_.cursorPos, state_.headPos,
                                    rec.sampleIntervalUs),
                        font);
        }
    }
    std::memcpy(composed_.bits(), base_.constBits(), static_cast<size_t>(base_.sizeInBytes()));
    if (!frame.fileLoaded) return;
    QPainter q(&composed_);
    const TimeScale ts = MakeTimeScale(sz.width(), rec.sampleCount, state_.zoom);
    if (TimeDomain()) {
        DrawMarkerLines(q, sz, state_, ts);
        if (host_.PanelMethod() == 2) DrawSegmentLines(q, sz, state_, ts);
    }
    if (Selected()) DrawCursorLine(q, sz, state_, ts);
}

void CMyView::paintEvent(QPaintEvent*) {
    Render();
    QPainter p(this);
    p.drawImage(0, 0, composed_);
}

void CMyView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int previous = container_.selectedChannel;
        if (previous != state_.channel && previous >= 0 && previous < 3)
            container_.View(previous)->update();
        container_.selectedChannel = state_.channel;
        PublishToRibbon();
        if (TimeDomain()) {
            RefreshEvaluation();
        } else {
            host_.PanelClear();
        }
        update();
    } else if (event->button() == Qt::RightButton && TimeDomain()) {
        ShowContextMenu(event->globalPosition().toPoint());
    }
}

void CMyView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    int x = event->position().toPoint().x();
    if (Record().sampleCount == 512 && (x % 2) != 0)
        ++x;  // the instrument's 512-sample records land on even pixels
    state_.cursorX = static_cast<int32_t>(static_cast<float>(x) / state_.zoom);
    if (Selected()) PlaceCursor(state_, Scale(), Record().sampleIntervalUs);
    state_.cursorDistance = CursorDistance(state_, Record().sampleIntervalUs);
    update();
}

void CMyView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    const auto cursorX =
        static_cast<int32_t>(static_cast<float>(event->position().toPoint().x()) / state_.zoom);
    if (Selected()) {
        PlaceCursorAt(cursorX);
    } else if (container_.selectedChannel >= 0 && container_.selectedChannel < 3) {
        container_.View(container_.selectedChannel)->PlaceCursorAt(cursorX);
    }
}

void CMyView::PlaceCursorAt(int32_t cursorX) {
    state_.cursorX = cursorX;
    PlaceCursor(state_, Scale(), Record().sampleIntervalUs);
    update();
}

void CMyView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    container_.maximisedChannel =
        container_.maximisedChannel == state_.channel ? -1 : state_.channel;
    container_.RepaintContainer();
}

void CMyView::MoveCursorBy(int delta) {
    const int32_t next = state_.cursorX + delta;
    // Left stops below 1, right beyond W - 2; each direction has only its own limit.
    const bool inside = delta < 0 ? next >= 1 : next <= width() - 2;
    if (inside) {
        state_.cursorX = next;
        PlaceCursor(state_, Scale(), Record().sampleIntervalUs);
    }
    state_.cursorDistance = CursorDistance(state_, Record().sampleIntervalUs);
    update();
}

void CMyView::Integrate() {
    state_.integrateMode = state_.integrateMode ? 0 : 1;
    if (state_.integrateMode) IntegrateTrace();
    update();
}

void CMyView::IntegrateTrace() {
    IntegrateSignal(state_.timeBuffer.data(), Record().sampleCount, Record().sampleIntervalUs,
                    state_.velocity.data());
}

void CMyView::keyPressEvent(QKeyEvent* event) {
    const int step = Scale().n == 512 ? 4 : 2;
    switch (event->key()) {
        case Qt::Key_Space:
            ClearMarkers();
            break;
        case Qt::Key_Left:
            MoveCursorBy(-step);
            break;
        case Qt::Key_Right:
            MoveCursorBy(step);
            break;
        case Qt::Key_Up:
            if (state_.ampFactor > 0.0f) state_.ampFactor += state_.ampStep;
            update();
            break;
        case Qt::Key_Down:
            if (state_.ampFactor > state_.ampStep) state_.ampFactor -= state_.ampStep;
            update();
            break;
        case Qt::Key_B:
            OpenFilterDialog();
            break;
        case Qt::Key_S:
            host_.RunCommand(ID_MENU_DRAW);
            break;
        case Qt::Key_Y:
            host_.RunCommand(ID_MENU_LIST);
            break;
        case Qt::Key_X:
            host_.RunCommand(ID_MENU_XIANGWEI);
            break;
        case Qt::Key_E:
            host_.RunCommand(ID_MENU_ENERAY);
            break;
        case Qt::Key_M:
            Integrate();
            break;
        case Qt::Key_BracketLeft:
            host_.RunCommand(ID_MENU_COMPRESS);
            break;
        case Qt::Key_BracketRight:
            host_.RunCommand(ID_MENU_EXPAND);
            break;
        default:
            break;
    }
    if (event->key() == Qt::Key_R && (event->modifiers() & Qt::ControlModifier))
        host_.RunCommand(ID_FILE_PRINT_SETUP);
    QWidget::keyPressEvent(event);
}

void CMyView::ShowContextMenu(const QPoint& globalPos) {
    QMenu menu(this);
    const bool segments = host_.PanelMethod() == 2;
    const struct {
        int id;
        const char16_t* text;
    } items[] = {
        {ID_MARK_HEAD, u"端      部"},         {ID_MARK_FREE_END, u"自 由 端"},
        {ID_MARK_BOTTOM, u"底      部"},       {ID_MARK_DEFECT_START, u"缺陷起点"},
        {ID_MARK_DEFECT_END, u"缺陷终点"},     {ID_SEGMENT_INCIDENT, u"入射能量段"},
        {ID_SEGMENT_REFLECTED, u"反射能量段"}, {ID_SEGMENT_CLEAR, u"清除能量段"},
        {ID_MARK_SPEED, u"波      速"},        {ID_MARK_AMPLITUDE, u"幅      值"},
        {ID_MARK_CLEAR, u"清除定位    Space"}, {ID_MARK_FILTER, u"数字滤波    b"},
    };
    for (size_t i = 0; i < std::size(items); ++i) {
        QAction* a = menu.addAction(QString::fromUtf16(items[i].text));
        a->setData(items[i].id);
        if (items[i].id == ID_MARK_SPEED) a->setEnabled(false);
        if (items[i].id == ID_SEGMENT_INCIDENT || items[i].id == ID_SEGMENT_REFLECTED ||
            items[i].id == ID_SEGMENT_CLEAR) {
            a->setEnabled(segments);
        }
        if (i == 4 || i == 7) menu.addSeparator();
    }
    QAction* chosen = host_.Prompt().Popup(menu, globalPos);
    if (chosen && chosen->isEnabled()) RunMenuCommand(chosen->data().toInt());
}

void CMyView::RunMenuCommand(int id) {
    switch (id) {
        case ID_MARK_HEAD:
            MarkerCommand(MarkerKind::Head);
            break;
        case ID_MARK_FREE_END:
            MarkerCommand(MarkerKind::FreeEnd);
            break;
        case ID_MARK_BOTTOM:
            MarkerCommand(MarkerKind::Bottom);
            break;
        case ID_MARK_DEFECT_START:
            MarkerCommand(MarkerKind::DefectStart);
            break;
        case ID_MARK_DEFECT_END:
            MarkerCommand(MarkerKind::DefectEnd);
            break;
        case ID_SEGMENT_INCIDENT:
        case ID_SEGMENT_REFLECTED:
        case ID_SEGMENT_CLEAR:
            ApplySegmentCommand(state_,
                                id == ID_SEGMENT_INCIDENT    ? SegmentCommand::Incident
                                : id == ID_SEGMENT_REFLECTED ? SegmentCommand::Reflected
                                                             : SegmentCommand::Clear,
                                Scale());
            RefreshEvaluation();
            update();
            break;
        case ID_MARK_AMPLITUDE:
            OpenAmplitudeDialog();
            break;
        case ID_MARK_CLEAR:
            ClearMarkers();
            break;
        case ID_MARK_FILTER:
            OpenFilterDialog();
            break;
        default:
            break;
    }
}

void CMyView::MarkerCommand(MarkerKind kind) {
    const auto ch = static_cast<size_t>(state_.channel);
    MarkerEnv env;
    env.intervalUs = Record().sampleIntervalUs;
    env.sampleCount = Record().sampleCount;
    env.scale = Scale();
    env.ribbon = host_.ReadRibbon();
    env.fixedSpeed = host_.Frame().ribbon.fixedSpeed == 1;
    env.fixedLength = host_.Frame().ribbon.fixedLength == 1;
    env.defectStartCount = &container_.defectStartCount[ch];
    env.defectEndCount = &container_.defectEndCount[ch];
    const MarkerOutcome out = PlaceMarker(state_, kind, env);
    if (!out.error.isEmpty())
        host_.Prompt().Message(this, out.error, QStringLiteral("错误"), Prompter::Icon::Warning);
    if (out.ended) return;
    if (out.speedsToRibbon) host_.WriteSpeeds(state_.bodySpeed, state_.systemSpeed);
    if (out.lengthsToRibbon) host_.WriteLengths(state_.exposedLength, state_.anchorLength);
    RefreshEvaluation();
    update();
}

void CMyView::RefreshEvaluation() {
    const EvaluationAction a = ComputeEvaluation(state_, host_.PanelMethod(), Record());
    switch (a.kind) {
        case EvaluationAction::Show:
            host_.PanelShowResult(a.percent, state_.channel, state_.totalLength,
                                  state_.anchorLength);
            break;
        case EvaluationAction::ShowStored:
            host_.PanelShowStored(state_.channel, state_.anchorLength);
            break;
        case EvaluationAction::Clear:
            host_.PanelClear();
            break;
        case EvaluationAction::Unchanged:
            break;
    }
}

void CMyView::ClearMarkers() {
    const auto ch = static_cast<size_t>(state_.channel);
    ankora::ClearMarkers(state_, Record(), TimeDomain(), container_.defectStartCount[ch],
                         container_.defectEndCount[ch]);
    if (state_.integrateMode) IntegrateTrace();  // the buffers changed
    if (TimeDomain()) host_.PanelClear();
    update();
}

void CMyView::PublishToRibbon() {
    const RibbonValues v = PublishedValues(state_, Record());
    host_.WriteLengths(v.exposedLength, v.anchorLength);
    host_.WriteSpeeds(v.bodySpeed, v.systemSpeed);
}

void CMyView::ApplyRibbon(const RibbonValues& values, bool fixedSpeed, bool fixedLength) {
    const MarkerOutcome out =
        ApplyRibbonValues(state_, values, fixedSpeed, fixedLength, Record().sampleIntervalUs);
    if (out.speedsToRibbon) host_.WriteSpeeds(state_.bodySpeed, state_.systemSpeed);
    if (out.lengthsToRibbon) host_.WriteLengths(state_.exposedLength, state_.anchorLength);
}

void CMyView::OnSetFilter(int32_t filterHz) {
    state_.filterHz = filterHz;
    RebuildBuffers(state_, Record(), filterHz);
    if (state_.integrateMode) IntegrateTrace();
}

void CMyView::OnSetAmplitude(int32_t maxAmplitude) {
    // A full scale of 0 or less would leave nothing to scale by: keep the old one.
    if (maxAmplitude > 0) state_.maxAmplitude = maxAmplitude;
}

void CMyView::OnSetSystemSpeed(int32_t speed) {
    container_.Current().data.instrSystemSpeed = speed;
}

void CMyView::OpenFilterDialog() {
    CSetLvBoDlg dialog(this, state_.filterHz, host_.Prompt(), [this](int32_t v) {
        OnSetFilter(v);
        update();
    });
    host_.Prompt().Exec(dialog);
}

void CMyView::OpenAmplitudeDialog() {
    CSetMVDlg dialog(this, state_.maxAmplitude, [this](int32_t v) {
        OnSetAmplitude(v);
        update();
    });
    host_.Prompt().Exec(dialog);
}

}  // namespace ankora
