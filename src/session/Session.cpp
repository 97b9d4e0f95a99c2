#include "session/Session.h"

#include <algorithm>

#include "analysis/Evaluation.h"
#include "analysis/PlotGeometry.h"
#include "dsp/Compactness.h"

namespace ankora {

Session::Session() : current_(std::make_unique<TestFile>()) {
    for (int i = 0; i < 3; ++i) {
        ChannelState& c = channels_[static_cast<size_t>(i)];
        c.channel = i;
        // Nothing graded before the first file.
        c.compactnessPct = -1;
        c.qualityGrade = -1;
        c.compactnessGrade = -1;
    }
}

Session::~Session() = default;

void Session::SetViewSize(int ch, QSize size) {
    if (Valid(ch)) sizes_[static_cast<size_t>(ch)] = size;
}

TimeScale Session::Scale(int ch) const {
    return MakeTimeScale(ViewSize(ch).width(), current_->data.sampleCount, Channel(ch).zoom);
}

// ----- opening

Session::OpenResult Session::Open(const QString& path, const QString& folder, AnchorRule rule) {
    return Loaded(current_->Read(path), path, folder, rule);
}

Session::OpenResult Session::Open(QIODevice& device, int64_t size, const QString& path,
                                  const QString& folder, AnchorRule rule) {
    return Loaded(current_->ReadDevice(device, size), path, folder, rule);
}

Session::OpenResult Session::Loaded(const TestFile::ReadResult& r, const QString& path,
                                    const QString& folder, AnchorRule rule) {
    OpenResult result;
    if (!r) {
        result.message = r.message;
        return result;
    }
    frame_.fileLoaded = 1;
    TestRecord& rec = current_->data;
    for (int i = 0; i < 3; ++i) {
        ChannelState& c = Channel(i);
        LoadChannel(c, rec, i, rule, DefectStartCount(i), DefectEndCount(i), PhaseShown());
        frame_.spectrumResult = c.spectrum;
    }
    Outcome& out = result.outcome;
    out.speeds = {rec.bodySpeed, rec.analysisSaved != 0 ? rec.systemSpeed : rec.instrSystemSpeed};
    if (rec.analysisSaved != 0) {
        const ChannelAnalysis& cc = rec.Channel(BoundedChannel(rec.currentChannel));
        out.lengths = {cc.exposedLength, cc.totalLength - cc.exposedLength};
    } else {
        out.lengths = {rec.instrExposedLength, rec.instrBoltLength - rec.instrExposedLength};
    }
    // The file's results are the analyst's: shown now, and kept at a click
    // until the markers or the method change.
    for (ChannelState& c : channels_) {
        c.sources.SetAll(rec.analysisSaved != 0 ? ResultSource::Saved : ResultSource::None);
        c.unsure = 0;
    }
    if (rec.analysisSaved != 0 && Valid(selectedChannel_)) {
        const ChannelState& sel = Channel(selectedChannel_);
        panel_.ShowHeld(sel, sel.anchorLength, sel.sources);
    } else {
        panel_.ClearResult();
    }
    out.panel = true;
    frame_.scrollX = 0;
    currentPath_ = path;
    currentFolder_ = folder;
    out.layout = true;
    result.ok = true;
    return result;
}

void Session::RenameCurrent(const QString& from, const QString& to) {
    if (currentPath_ == from) currentPath_ = to;
}

Outcome Session::Close() {
    Outcome out;
    const Session fresh;
    current_ = std::make_unique<TestFile>();
    currentPath_.clear();
    currentFolder_.clear();
    for (int i = 0; i < 3; ++i) {
        ChannelState& c = Channel(i);
        const float zoom = c.zoom;
        c = fresh.Channel(i);
        c.zoom = zoom;  // the zoom is the frame's
        c.buffersVersion = NextBuffersVersion();
    }
    defectStartCount_ = {};
    defectEndCount_ = {};
    frame_.fileLoaded = 0;
    frame_.scrollX = 0;
    panel_.ClearResult();
    out.panel = true;
    out.layout = true;
    return out;
}

// ----- undo

bool AnalysisSnapshot::SameAnalysis(const AnalysisSnapshot& other) const {
    for (size_t i = 0; i < channels.size(); ++i) {
        const Channel& a = channels[i];
        const Channel& b = other.channels[i];
        if (!ankora::SameAnalysis(a.analysis, b.analysis) || !(a.marks == b.marks) ||
            a.defectStartCount != b.defectStartCount || a.defectEndCount != b.defectEndCount)
            return false;
    }
    return panel.method == other.panel.method;
}

AnalysisSnapshot Session::Snapshot() const {
    AnalysisSnapshot s;
    for (int i = 0; i < 3; ++i) {
        const ChannelState& c = Channel(i);
        s.channels[static_cast<size_t>(i)] = {c.Analysis(), c.Marks(), c.Cursor(),
                                              defectStartCount_[static_cast<size_t>(i)],
                                              defectEndCount_[static_cast<size_t>(i)]};
    }
    s.panel = panel_;
    s.selectedChannel = selectedChannel_;
    return s;
}

Outcome Session::Restore(const AnalysisSnapshot& s) {
    Outcome out;
    for (int i = 0; i < 3; ++i) {
        const AnalysisSnapshot::Channel& from = s.channels[static_cast<size_t>(i)];
        ChannelState& c = Channel(i);
        const bool filterChanged = c.filterHz != from.analysis.filterHz;
        const bool same = ankora::SameAnalysis(c.Analysis(), from.analysis) &&
                          c.Marks() == from.marks && c.Cursor() == from.cursor;
        c.Analysis() = from.analysis;
        c.Marks() = from.marks;
        c.Cursor() = from.cursor;
        DefectStartCount(i) = from.defectStartCount;
        DefectEndCount(i) = from.defectEndCount;
        if (filterChanged && frame_.fileLoaded) {
            RebuildBuffers(c, current_->data, c.filterHz);
            RefreshDerivedBuffers(c, current_->data, PhaseShown());
        }
        if (!same) out.Repaint(i);
    }
    panel_ = s.panel;
    out.panel = true;
    if (Valid(s.selectedChannel) && s.selectedChannel != selectedChannel_) {
        if (Valid(selectedChannel_)) out.Repaint(selectedChannel_);
        out.Repaint(s.selectedChannel);
        selectedChannel_ = s.selectedChannel;
    }
    if (frame_.fileLoaded && Valid(selectedChannel_)) {
        const RibbonValues v = PublishedValues(Channel(selectedChannel_), current_->data);
        out.lengths = {v.exposedLength, v.anchorLength};
        out.speeds = {v.bodySpeed, v.systemSpeed};
    }
    return out;
}

// ----- scrolling

float Session::PixelsPerEntry(int ch) const {
    const ChannelState& c = Channel(ch);
    const int n = BoundedCount(current_->data.sampleCount);
    const int w = ViewSize(ch).width();
    switch (frame_.viewMode) {
        case ID_VIEW_SPECTRUM:
            return SpectrumStepX(w, n) * c.zoom;
        case ID_VIEW_PHASE:
        case ID_VIEW_ENERGY:
            return PhaseStepX(w, n) * c.zoom;
        default: {
            const TimeScale ts = Scale(ch);
            return ts.step * ts.zoom;
        }
    }
}

int Session::ContentWidth(int ch) const {
    const int count = BoundedCount(current_->data.sampleCount);
    if (!frame_.fileLoaded || count < 2) return 0;
    if (!SpectralMode()) {
        const TimeScale ts = Scale(ch);
        return ts.X(std::min(ts.n, count) - 1) + 1;
    }
    const ChannelState& c = Channel(ch);
    const int w = ViewSize(ch).width();
    const float stepX =
        frame_.viewMode == ID_VIEW_SPECTRUM ? SpectrumStepX(w, count) : PhaseStepX(w, count);
    return PlotX(count - 1, stepX, c.zoom) + 1;
}

int Session::ScrollRange() const {
    int range = 0;
    for (int ch = 0; ch < 3; ++ch) range = std::max(range, ContentWidth(ch) - ViewSize(ch).width());
    return range;
}

int Session::Scroll() const { return std::clamp(frame_.scrollX, 0, ScrollRange()); }

Outcome Session::ScrollTo(int x) {
    Outcome out;
    const int next = std::clamp(x, 0, ScrollRange());
    if (next == frame_.scrollX) return out;
    frame_.scrollX = next;
    out.layout = true;
    return out;
}

Outcome Session::ZoomAt(int ch, int x, bool in) {
    if (!Valid(ch)) return {};
    const int at = ClampToView(ch, x);
    const double entry = (at + Scroll()) / std::max(1e-6, double{PixelsPerEntry(ch)});
    Outcome out = FrameCommand(in ? ID_ZOOM_IN : ID_ZOOM_OUT);
    const double contentX = entry * PixelsPerEntry(ch);
    frame_.scrollX = std::clamp(static_cast<int>(std::lround(contentX)) - at, 0, ScrollRange());
    out.layout = true;
    return out;
}

// ----- mouse and keys

int Session::ClampToView(int ch, int x) const {
    return std::clamp(x, 0, std::max(0, ViewSize(ch).width() - 1));
}

void Session::PlaceCursorAt(int ch, int32_t cursorX) {
    ChannelState& c = Channel(ch);
    c.cursorX = cursorX;
    PlaceCursor(c, Scale(ch), current_->data.sampleIntervalUs);
}

Outcome Session::Press(int ch) {
    Outcome out;
    if (!Valid(ch)) return out;
    const int previous = selectedChannel_;
    if (previous != ch && Valid(previous)) out.Repaint(previous);
    selectedChannel_ = ch;
    const RibbonValues v = PublishedValues(Channel(ch), current_->data);
    out.lengths = {v.exposedLength, v.anchorLength};
    out.speeds = {v.bodySpeed, v.systemSpeed};
    Outcome panel;
    if (SpectralMode()) {
        panel = PanelClear();
    } else if (Channel(ch).sources.Kept()) {
        // A click changes nothing that the results come from: typed or
        // saved results stay as they are.
        ChannelState& c = Channel(ch);
        panel_.ShowStoredResult(c, c.anchorLength);
        panel_.shown.sources = c.sources;
        panel.panel = true;
    } else {
        panel = RefreshEvaluation(ch);
    }
    out.panel = panel.panel;
    out.Repaint(ch);
    return out;
}

Outcome Session::Release(int ch, int x) {
    Outcome out;
    if (!Valid(ch)) return out;
    ChannelState& c = Channel(ch);
    // The cursor stays on the view, wherever the button was let go.
    x = ClampToView(ch, x);
    if (current_->data.sampleCount == 512 && (x % 2) != 0)
        x = ClampToView(ch, x + 1);  // the instrument's 512-sample records land on even pixels
    x += Scroll();
    c.cursorX = static_cast<int32_t>(static_cast<float>(x) / c.zoom);
    if (selectedChannel_ == ch) PlaceCursor(c, Scale(ch), current_->data.sampleIntervalUs);
    c.cursorDistance = CursorDistance(c, current_->data.sampleIntervalUs);
    out.Repaint(ch);
    return out;
}

Outcome Session::Drag(int ch, int x) {
    Outcome out;
    if (!Valid(ch)) return out;
    x = ClampToView(ch, x) + Scroll();
    const auto cursorX = static_cast<int32_t>(static_cast<float>(x) / Channel(ch).zoom);
    const int target = selectedChannel_ == ch ? ch : selectedChannel_;
    if (!Valid(target)) return out;
    PlaceCursorAt(target, cursorX);
    out.Repaint(target);
    return out;
}

Outcome Session::Arrow(int ch, int direction) {
    Outcome out;
    if (!Valid(ch)) return out;
    ChannelState& c = Channel(ch);
    const int delta = (Scale(ch).n == 512 ? 4 : 2) * (direction < 0 ? -1 : 1);
    const int64_t next = static_cast<int64_t>(c.cursorX) + delta;
    // Left stops below 1, right beyond W - 2; each direction has only its own limit.
    const bool inside = delta < 0 ? next >= 1 : next <= ViewSize(ch).width() - 2;
    if (inside) PlaceCursorAt(ch, static_cast<int32_t>(next));
    c.cursorDistance = CursorDistance(c, current_->data.sampleIntervalUs);
    out.Repaint(ch);
    return out;
}

Outcome Session::Amplitude(int ch, bool up) {
    Outcome out;
    if (!Valid(ch)) return out;
    ChannelState& c = Channel(ch);
    if (up && c.ampFactor > 0.0f) c.ampFactor += c.ampStep;
    if (!up && c.ampFactor > c.ampStep) c.ampFactor -= c.ampStep;
    out.Repaint(ch);
    return out;
}

Outcome Session::ToggleIntegrate(int ch) {
    Outcome out;
    if (!Valid(ch)) return out;
    ChannelState& c = Channel(ch);
    c.integrateMode = c.integrateMode ? 0 : 1;
    c.buffersVersion = NextBuffersVersion();
    if (c.integrateMode) {
        IntegrateSignal(c.timeBuffer.data(), current_->data.sampleCount,
                        current_->data.sampleIntervalUs, c.velocity.data());
    }
    out.Repaint(ch);
    return out;
}

Outcome Session::ToggleMaximise(int ch) {
    Outcome out;
    if (!Valid(ch)) return out;
    maximisedChannel_ = maximisedChannel_ == ch ? -1 : ch;
    out.layout = true;
    return out;
}

// ----- context menu and dialogs

Outcome Session::PlaceMarker(int ch, MarkerKind kind, const RibbonValues& typed) {
    return Mark(ch, kind, std::nullopt, typed);
}

Outcome Session::Mark(int ch, MarkerKind kind, std::optional<int32_t> sample,
                      const RibbonValues& typed) {
    Outcome out;
    if (!Valid(ch)) return out;
    ChannelState& c = Channel(ch);
    MarkerEnv env;
    env.intervalUs = current_->data.sampleIntervalUs;
    env.sampleCount = current_->data.sampleCount;
    env.scale = Scale(ch);
    env.ribbon = typed;
    env.fixedSpeed = frame_.ribbon.fixedSpeed == 1;
    env.fixedLength = frame_.ribbon.fixedLength == 1;
    env.defectStartCount = &DefectStartCount(ch);
    env.defectEndCount = &DefectEndCount(ch);
    const std::array<std::pair<int32_t, int32_t>, 3> before = {
        {{c.headSet, c.headPos}, {c.freeEndSet, c.freeEndPos}, {c.bottomSet, c.bottomPos}}};
    const bool withCursor = sample.has_value() || c.cursorSet == 1;
    const MarkerOutcome m =
        sample ? ankora::PlaceMarkerAt(c, kind, *sample, env) : ankora::PlaceMarker(c, kind, env);
    out.warning = m.error;
    if (m.ended) return out;
    // A marker the analyst placed, or that moved with it, is no longer the
    // picker's guess.
    const bool placed = withCursor && m.error.isEmpty();
    const std::array<std::pair<int32_t, int32_t>, 3> after = {
        {{c.headSet, c.headPos}, {c.freeEndSet, c.freeEndPos}, {c.bottomSet, c.bottomPos}}};
    const MarkerKind kinds[3] = {MarkerKind::Head, MarkerKind::FreeEnd, MarkerKind::Bottom};
    const int32_t bits[3] = {kUnsureHead, kUnsureFreeEnd, kUnsureBottom};
    for (size_t i = 0; i < 3; ++i) {
        if (before[i] != after[i] || (placed && kind == kinds[i])) c.unsure &= ~bits[i];
    }
    if (m.speedsToRibbon) out.speeds = {c.bodySpeed, c.systemSpeed};
    if (m.lengthsToRibbon) out.lengths = {c.exposedLength, c.anchorLength};
    out.panel = Reevaluate(ch).panel;
    out.Repaint(ch);
    return out;
}

Outcome Session::Segment(int ch, SegmentCommand command) {
    Outcome out;
    if (!Valid(ch)) return out;
    ApplySegmentCommand(Channel(ch), command, Scale(ch), current_->data.sampleCount);
    out.panel = Reevaluate(ch).panel;
    out.Repaint(ch);
    return out;
}

Outcome Session::ClearMarkers(int ch) {
    Outcome out;
    if (!Valid(ch)) return out;
    ChannelState& c = Channel(ch);
    const bool timeDomain = !SpectralMode();
    ankora::ClearMarkers(c, current_->data, timeDomain, DefectStartCount(ch), DefectEndCount(ch));
    RefreshDerivedBuffers(c, current_->data, PhaseShown());  // the buffers changed
    if (timeDomain) {
        c.sources.SetAll(ResultSource::None);
        c.unsure = 0;
        out.panel = PanelClear().panel;
    }
    out.Repaint(ch);
    return out;
}

Outcome Session::SetFilter(int ch, int32_t filterHz) {
    Outcome out;
    if (!Valid(ch)) return out;
    ChannelState& c = Channel(ch);
    c.filterHz = filterHz;
    RebuildBuffers(c, current_->data, filterHz);
    RefreshDerivedBuffers(c, current_->data, PhaseShown());
    out.Repaint(ch);
    return out;
}

Outcome Session::SetAmplitude(int ch, int32_t maxAmplitude) {
    Outcome out;
    if (!Valid(ch)) return out;
    // A full scale of 0 or less would leave nothing to scale by: keep the old one.
    if (maxAmplitude > 0) Channel(ch).maxAmplitude = maxAmplitude;
    out.Repaint(ch);
    return out;
}

void Session::SetSystemSpeed(int32_t speed) { current_->data.instrSystemSpeed = speed; }

// ----- frame commands

Outcome Session::FrameCommand(int id) {
    Outcome out;
    switch (id) {
        case ID_VIEW_TIME:
        case ID_VIEW_SPECTRUM:
        case ID_VIEW_PHASE:
        case ID_VIEW_ENERGY:
            frame_.SetViewMode(id);
            frame_.scrollX = Scroll();
            // The phase is worked out only for the plot that shows it.
            if (PhaseShown() && frame_.fileLoaded) {
                for (ChannelState& c : channels_) RefreshPhase(c, current_->data);
            }
            out.layout = true;
            break;
        case ID_ZOOM_OUT:
        case ID_ZOOM_IN:
            if (id == ID_ZOOM_OUT ? frame_.Compress() : frame_.Expand()) {
                for (ChannelState& c : channels_) c.zoom = frame_.Zoom();
            }
            frame_.scrollX = Scroll();
            out.layout = true;
            break;
        case ID_FILL_UPPER:
            frame_.ToggleFillUpper();
            out.layout = true;
            break;
        case ID_FILL_LOWER:
            frame_.ToggleFillLower();
            out.layout = true;
            break;
        case ID_EXP_GAIN:
            frame_.expGain = frame_.expGain ? 0 : 1;
            out.layout = true;
            break;
        case ID_EXP_GAIN_UP:
        case ID_EXP_GAIN_DOWN:
            return SetExpGain(static_cast<double>(frame_.expGainPerMs) +
                              (id == ID_EXP_GAIN_UP ? 1.0 : -1.0) * kExpGainStepPerMs);
        case ID_CHANNEL_AVERAGE:
            frame_.channelAverage = frame_.channelAverage ? 0 : 1;
            out.layout = true;
            break;
        case ID_CHECK_FIXED_SPEED:
            frame_.ribbon.ToggleFixedSpeed();
            break;
        case ID_CHECK_FIXED_LENGTH:
            frame_.ribbon.ToggleFixedLength();
            break;
        default:
            break;
    }
    return out;
}

Outcome Session::ApplyRibbon(const RibbonValues& typed) {
    Outcome out;
    if (!frame_.fileLoaded || !Valid(selectedChannel_)) return out;
    ChannelState& c = Channel(selectedChannel_);
    const MarkerOutcome m =
        ApplyRibbonValues(c, typed, frame_.ribbon.fixedSpeed == 1, frame_.ribbon.fixedLength == 1,
                          current_->data.sampleIntervalUs);
    if (m.speedsToRibbon) out.speeds = {c.bodySpeed, c.systemSpeed};
    if (m.lengthsToRibbon) out.lengths = {c.exposedLength, c.anchorLength};
    // New lengths are new inputs to the results.
    if (c.sources.Kept()) c.sources.SetAll(ResultSource::None);
    out.layout = true;
    return out;
}

Outcome Session::SetExpGain(double perMs) {
    Outcome out;
    const float next = BoundedExpGain(perMs);
    if (next == frame_.expGainPerMs) return out;
    frame_.expGainPerMs = next;
    out.layout = frame_.expGain == 1;
    return out;
}

// ----- the panel

Outcome Session::RefreshEvaluation(int ch) {
    Outcome out;
    ChannelState& c = Channel(ch);
    const EvaluationAction a = ComputeEvaluation(c, panel_.method, current_->data);
    switch (a.kind) {
        case EvaluationAction::Show:
            panel_.ShowResult(c, a.percent, c.totalLength, c.anchorLength,
                              current_->data.instrBoltLength);
            c.sources.SetAll(ResultSource::Computed);
            out.panel = true;
            break;
        case EvaluationAction::ShowStored:
            panel_.ShowStoredResult(c, c.anchorLength);
            panel_.shown.sources = c.sources;
            out.panel = true;
            break;
        case EvaluationAction::Clear:
            return PanelClear();
        case EvaluationAction::Unchanged:
            break;
    }
    return out;
}

Outcome Session::Reevaluate(int ch) {
    Channel(ch).sources.SetAll(ResultSource::None);
    return RefreshEvaluation(ch);
}

Outcome Session::PanelClear() {
    Outcome out;
    panel_.ClearResult();
    out.panel = true;
    return out;
}

Outcome Session::SetMethod(int32_t method, const QString& percentText) {
    Outcome out;
    panel_.percentText = percentText;
    if (method < 0 || method > 2 || method == panel_.method) return out;
    panel_.method = method;
    // Results of another method, typed or not, are no longer this one's: the
    // next refresh works them out.
    for (ChannelState& c : channels_) c.sources.SetAll(ResultSource::None);
    panel_.shown.sources.SetAll(ResultSource::None);
    out.panel = true;
    return out;
}

Outcome Session::PercentEdited(const QString& text) {
    Outcome out;
    panel_.percentText = text;
    if (text == panel_.shown.percentText) return out;  // left as it was shown: nothing typed
    ChannelState* c = Selected();
    panel_.PercentEdited(c ? &c->Analysis() : nullptr, text);
    if (c) c->sources.percent = ResultSource::Typed;
    out.panel = true;
    return out;
}

Outcome Session::GradePicked(int32_t index) {
    Outcome out;
    ChannelState* c = Selected();
    panel_.GradePicked(c ? &c->Analysis() : nullptr, index);
    if (c) c->sources.grade = ResultSource::Typed;
    out.panel = true;
    return out;
}

Outcome Session::QualityPicked(int32_t index) {
    Outcome out;
    ChannelState* c = Selected();
    panel_.QualityPicked(c ? &c->Analysis() : nullptr, index);
    if (c) c->sources.quality = ResultSource::Typed;
    out.panel = true;
    return out;
}

// ----- saving

TestRecord Session::CollectRecord() const {
    return ankora::CollectRecord(current_->data, channels_, selectedChannel_);
}

SaveStatus Session::SaveAs(const QString& target) const {
    return SaveAnalysisCopy(currentPath_, target, CollectRecord(), current_->data.rawSamples);
}

}  // namespace ankora
