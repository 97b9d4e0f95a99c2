#include "session/Session.h"

#include <algorithm>
#include <vector>

#include "analysis/Evaluation.h"
#include "analysis/ReflectionPicker.h"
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
    currentPath_ = path;
    currentFolder_ = folder;
    out.layout = true;
    result.ok = true;
    return result;
}

void Session::RenameCurrent(const QString& from, const QString& to) {
    if (currentPath_ == from) currentPath_ = to;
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
    const Outcome panel = SpectralMode() ? PanelClear() : RefreshEvaluation(ch);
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
    c.cursorX = static_cast<int32_t>(static_cast<float>(x) / c.zoom);
    if (selectedChannel_ == ch) PlaceCursor(c, Scale(ch), current_->data.sampleIntervalUs);
    c.cursorDistance = CursorDistance(c, current_->data.sampleIntervalUs);
    out.Repaint(ch);
    return out;
}

Outcome Session::Drag(int ch, int x) {
    Outcome out;
    if (!Valid(ch)) return out;
    x = ClampToView(ch, x);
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
    const MarkerOutcome m =
        sample ? ankora::PlaceMarkerAt(c, kind, *sample, env) : ankora::PlaceMarker(c, kind, env);
    out.warning = m.error;
    if (m.ended) return out;
    if (m.speedsToRibbon) out.speeds = {c.bodySpeed, c.systemSpeed};
    if (m.lengthsToRibbon) out.lengths = {c.exposedLength, c.anchorLength};
    out.panel = RefreshEvaluation(ch).panel;
    out.Repaint(ch);
    return out;
}

Session::AutoPickResult Session::AutoPick(int channel, const RibbonValues& typed) {
    AutoPickResult result;
    if (!frame_.fileLoaded) return result;
    std::vector<int> order;
    for (int ch = 0; ch < 3; ++ch) {
        if ((channel < 0 || channel == ch) && ch != selectedChannel_) order.push_back(ch);
    }
    // The selected channel last: the panel and the ribbon end on it.
    if (channel < 0 || channel == selectedChannel_) order.push_back(selectedChannel_);
    const TestRecord& rec = current_->data;
    Outcome& out = result.outcome;
    for (const int ch : order) {
        if (!Valid(ch)) continue;
        ChannelState& c = Channel(ch);
        // The boxes hold the selected channel's values; another channel's are
        // what selecting it would show.
        const RibbonValues r = ch == selectedChannel_ ? typed : PublishedValues(c, rec);
        const PickResult pick = PickReflections(
            PickInputFor(*current_, ch, c.filterHz, r.bodySpeed > 0 ? r.bodySpeed : c.bodySpeed,
                         r.systemSpeed > 0 ? r.systemSpeed : c.systemSpeed));
        result.confidence[static_cast<size_t>(ch)] = pick.bottom ? pick.confidence : 0.0f;
        if (!pick.head || !pick.freeEnd || !pick.bottom || pick.confidence < kAutoPickMinConfidence)
            continue;
        // The picks replace the three markers; defects and energy segments stay.
        c.headPos = c.freeEndPos = c.bottomPos = 0;
        c.headSet = c.freeEndSet = c.bottomSet = 0;
        const std::pair<MarkerKind, int32_t> steps[] = {{MarkerKind::Head, *pick.head},
                                                        {MarkerKind::Bottom, *pick.bottom},
                                                        {MarkerKind::FreeEnd, *pick.freeEnd}};
        for (const auto& [kind, sample] : steps) {
            const Outcome step = Mark(ch, kind, sample, r);
            if (!step.warning.isEmpty()) out.warning = step.warning;
            if (ch == selectedChannel_) {
                if (step.speeds) out.speeds = step.speeds;
                if (step.lengths) out.lengths = step.lengths;
            }
            out.panel = out.panel || step.panel;
            out.repaint |= step.repaint;
        }
        // A command refused (a free end after a defect, say) leaves its message.
        result.placed[static_cast<size_t>(ch)] = c.headSet == 1 && c.bottomSet == 1 &&
                                                 c.headPos == *pick.head &&
                                                 c.bottomPos == *pick.bottom;
    }
    return result;
}

Outcome Session::Segment(int ch, SegmentCommand command) {
    Outcome out;
    if (!Valid(ch)) return out;
    ApplySegmentCommand(Channel(ch), command, Scale(ch), current_->data.sampleCount);
    out.panel = RefreshEvaluation(ch).panel;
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
    if (timeDomain) out.panel = PanelClear().panel;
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
    out.layout = true;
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
            out.panel = true;
            break;
        case EvaluationAction::ShowStored:
            panel_.ShowStoredResult(c, c.anchorLength);
            out.panel = true;
            break;
        case EvaluationAction::Clear:
            return PanelClear();
        case EvaluationAction::Unchanged:
            break;
    }
    return out;
}

Outcome Session::PanelClear() {
    Outcome out;
    panel_.ClearResult();
    out.panel = true;
    return out;
}

void Session::SetMethod(int32_t method, const QString& percentText) {
    if (method >= 0 && method <= 2) panel_.method = method;
    panel_.percentText = percentText;
}

void Session::PercentEdited(const QString& text) {
    panel_.percentText = text;
    panel_.PercentEdited(Valid(selectedChannel_) ? &Channel(selectedChannel_).Analysis() : nullptr,
                         text);
}

void Session::GradePicked(int32_t index) {
    panel_.GradePicked(Valid(selectedChannel_) ? &Channel(selectedChannel_).Analysis() : nullptr,
                       index);
}

void Session::QualityPicked(int32_t index) {
    panel_.QualityPicked(Valid(selectedChannel_) ? &Channel(selectedChannel_).Analysis() : nullptr,
                         index);
}

// ----- saving

TestRecord Session::CollectRecord() const {
    return ankora::CollectRecord(current_->data, channels_, selectedChannel_);
}

SaveStatus Session::SaveAs(const QString& target) const {
    return SaveAnalysisCopy(currentPath_, target, CollectRecord(), current_->data.rawSamples);
}

}  // namespace ankora
