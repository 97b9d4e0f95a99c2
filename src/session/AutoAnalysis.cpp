// Session commands of automatic analysis: picking, moving a marker by hand,
// and the channels' mean.
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "analysis/ReflectionPicker.h"
#include "session/Session.h"

namespace ankora {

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
        // What the picker placed without being sure is shown so until the
        // analyst places it.
        c.unsure = 0;
        if (pick.confidence < kAutoPickSureConfidence) {
            if (c.headSet == 1 && c.headPos == *pick.head) c.unsure |= kUnsureHead;
            if (c.freeEndSet == 1 && c.freeEndPos == *pick.freeEnd) c.unsure |= kUnsureFreeEnd;
            if (c.bottomSet == 1 && c.bottomPos == *pick.bottom) c.unsure |= kUnsureBottom;
        }
    }
    return result;
}

int32_t Session::SampleAt(int ch, int x) const {
    if (!Valid(ch)) return 0;
    const int content = ClampToView(ch, x) + Scroll();
    const auto cursorX = static_cast<int32_t>(static_cast<float>(content) / Channel(ch).zoom);
    return ClampToSamples(Scale(ch).SampleAt(cursorX), current_->data.sampleCount);
}

Outcome Session::MoveMarker(int ch, MarkerKind kind, int x, const RibbonValues& typed) {
    if (!Valid(ch) || !frame_.fileLoaded || SpectralMode()) return {};
    ChannelState& c = Channel(ch);
    c.cursorX = static_cast<int32_t>(static_cast<float>(ClampToView(ch, x) + Scroll()) / c.zoom);
    return Mark(ch, kind, SampleAt(ch, x), typed);
}

std::optional<MarkerKind> Session::MarkerAt(int ch, int x) const {
    if (!Valid(ch) || !frame_.fileLoaded || SpectralMode()) return std::nullopt;
    const ChannelState& c = Channel(ch);
    const TimeScale ts = Scale(ch);
    const int at = x + Scroll();
    std::optional<MarkerKind> nearest;
    int best = kMarkerGrabPixels + 1;
    const std::pair<MarkerKind, int32_t> lines[] = {
        {MarkerKind::Head, c.headSet == 1 ? c.headPos : 0},
        {MarkerKind::FreeEnd, c.freeEndSet == 1 ? c.freeEndPos : 0},
        {MarkerKind::Bottom, c.bottomSet == 1 ? c.bottomPos : 0}};
    for (const auto& [kind, pos] : lines) {
        if (pos <= 0) continue;
        const int d = std::abs(ts.X(pos) - at);
        if (d < best) {
            best = d;
            nearest = kind;
        }
    }
    return nearest;
}

// ----- the channels' mean

std::array<std::optional<int32_t>, 3> Session::AlignmentHeads() const {
    std::array<std::optional<int32_t>, 3> heads;
    if (!frame_.fileLoaded) return heads;
    for (int ch = 0; ch < 3; ++ch) {
        const ChannelState& c = Channel(ch);
        if (c.headSet == 1 && c.headPos > 0) {
            heads[static_cast<size_t>(ch)] = c.headPos;
        } else {
            heads[static_cast<size_t>(ch)] =
                PickReflections(PickInputFor(*current_, ch, c.filterHz, c.bodySpeed, c.systemSpeed))
                    .head;
        }
    }
    return heads;
}

Session::MeanInputs Session::CurrentMeanInputs() const {
    MeanInputs in;
    for (size_t i = 0; i < 3; ++i) {
        const ChannelState& c = channels_[i];
        in.buffers[i] = c.buffersVersion;
        in.heads[i] = c.headSet == 1 ? c.headPos : 0;
        in.bodySpeeds[i] = c.bodySpeed;
        in.systemSpeeds[i] = c.systemSpeed;
    }
    in.selected = frame_.fileLoaded ? selectedChannel_ : -1;
    return in;
}

const ChannelMean& Session::Mean() const {
    const MeanInputs in = CurrentMeanInputs();
    if (meanInputs_ && *meanInputs_ == in) return mean_;
    std::array<std::span<const int16_t>, 3> samples;
    if (frame_.fileLoaded) {
        const auto n = static_cast<size_t>(BoundedCount(current_->data.sampleCount));
        for (size_t i = 0; i < 3; ++i) samples[i] = {channels_[i].timeBuffer.data(), n};
    }
    mean_ = AverageChannels(samples, AlignmentHeads(), selectedChannel_);
    meanInputs_ = in;
    ++meanVersion_;
    return mean_;
}

uint64_t Session::MeanVersion() const {
    Mean();
    return meanVersion_;
}

// ----- the status bar after picking

QString AutoPickStatusText(const Session::AutoPickResult& r) {
    QStringList parts;
    for (int ch = 0; ch < 3; ++ch) {
        const auto i = static_cast<size_t>(ch);
        if (!r.confidence[i]) continue;
        const float conf = *r.confidence[i];
        const QString name = QStringLiteral("信号%1").arg(ch + 1);
        const QString level = QString::number(static_cast<double>(conf), 'f', 2);
        if (r.placed[i]) {
            parts << (conf < kAutoPickSureConfidence
                          ? QStringLiteral("%1 置信度 %2（存疑，以虚线标出）").arg(name, level)
                          : QStringLiteral("%1 置信度 %2").arg(name, level));
        } else if (conf <= 0.0f) {
            parts << QStringLiteral("%1 未找到桩底反射，未定位").arg(name);
        } else if (conf < kAutoPickMinConfidence) {
            parts << QStringLiteral("%1 置信度 %2，低于 %3，未定位")
                         .arg(name, level,
                              QString::number(static_cast<double>(kAutoPickMinConfidence), 'f', 2));
        } else {
            parts << QStringLiteral("%1 置信度 %2，未能定位").arg(name, level);
        }
    }
    return QStringLiteral("自动判读：") + parts.join(QStringLiteral("；"));
}

}  // namespace ankora
