#include "analysis/Markers.h"

#include <algorithm>
#include <cmath>

#include "dsp/Filter.h"
#include "dsp/Numeric.h"
#include "record/TestRecord.h"

namespace ankora {

namespace {

double CutToMm(double metres) { return std::floor(1000.0 * metres) / 1000.0; }

// A speed from a length and a marker span; 0 when negative or not finite.
int32_t SpeedFrom(double length, int64_t span, int32_t intervalUs) {
    const double q = length * 2000000.0 / static_cast<double>(span * intervalUs);
    const int32_t v = TruncOr(q, 0);
    return v < 0 ? 0 : v;
}

void ReadRibbon(ChannelState& c, const RibbonValues& r) {
    c.exposedLength = r.exposedLength;
    c.anchorLength = r.anchorLength;
    c.bodySpeed = r.bodySpeed;
    c.systemSpeed = r.systemSpeed;
}

// The length or speed update after a marker command, once head and bottom are placed.
void UpdateLengthsOrSpeeds(ChannelState& c, const MarkerEnv& env, MarkerOutcome& out) {
    if (!(c.headSet == 1 && c.bottomSet == 1)) return;
    const int32_t dt = env.intervalUs;
    if (env.fixedLength && !env.fixedSpeed) {
        c.totalLength = c.anchorLength + c.exposedLength;
        c.bodySpeed =
            SpeedFrom(c.exposedLength, static_cast<int64_t>(c.freeEndPos) - c.headPos, dt);
        c.systemSpeed =
            SpeedFrom(c.anchorLength, static_cast<int64_t>(c.bottomPos) - c.freeEndPos, dt);
        out.speedsToRibbon = true;
    } else if (env.fixedSpeed && !env.fixedLength) {
        const MarkerLengths l = LengthsAtFixedSpeeds(c.headPos, c.freeEndPos, c.bottomPos,
                                                     c.bodySpeed, c.systemSpeed, dt);
        c.exposedLength = l.exposed;
        c.anchorLength = l.anchored;
        c.totalLength = l.total;
        out.lengthsToRibbon = true;
    }
}

// Free end and bottom from the typed lengths and speeds, once the head is placed.
// Nothing is placed when a position would not be finite or would fall outside the samples.
void AutoPlace(ChannelState& c, const MarkerEnv& env) {
    const int64_t bodyProduct = static_cast<int64_t>(c.bodySpeed) * env.intervalUs;
    const int64_t systemProduct = static_cast<int64_t>(c.systemSpeed) * env.intervalUs;
    const double fe =
        static_cast<double>(c.exposedLength) * 2000000.0 / static_cast<double>(bodyProduct) +
        c.headPos;
    if (!std::isfinite(fe)) return;
    const double bottom =
        static_cast<double>(c.anchorLength) * 2000000.0 / static_cast<double>(systemProduct) +
        std::trunc(fe);
    if (!std::isfinite(bottom)) return;
    // A placed marker is never at 0 or below (that would read back as not placed).
    const auto inside = [&](double v) {
        return v >= 1.0 && v < static_cast<double>(env.sampleCount);
    };
    if (!inside(fe) || !inside(bottom)) return;
    c.freeEndPos = static_cast<int32_t>(fe);
    c.bottomPos = static_cast<int32_t>(bottom);
    c.freeEndSet = 1;
    c.bottomSet = 1;
}

void RemoveCursor(ChannelState& c) {
    c.cursorPos = -1;
    c.cursorSet = 0;
}

// A marker command with the marker going to sample `at`.
MarkerOutcome Place(ChannelState& c, MarkerKind kind, int32_t at, const MarkerEnv& env) {
    MarkerOutcome out;
    const int32_t cur = c.cursorPos;
    bool valid = false;
    switch (kind) {
        case MarkerKind::Head:
            valid = !(c.bottomSet == 1 || c.freeEndSet == 1) ||
                    (cur < c.freeEndPos && cur < c.bottomPos);
            if (!valid) out.error = QStringLiteral("定义的桩顶位置需小于外露和桩底！");
            break;
        case MarkerKind::FreeEnd: {
            valid = c.headPos < cur && cur < c.bottomPos;
            if (!valid) {
                out.error = QStringLiteral("定义的外露位置不在桩顶和桩底范围之内！");
                break;
            }
            for (int k = 0; k < 3; ++k) {
                const int32_t s = c.defectStart[static_cast<size_t>(k)],
                              e = c.defectEnd[static_cast<size_t>(k)];
                if ((s > 0 || e > 0) && !(cur <= s && cur <= e)) {
                    out.error = QStringLiteral("定义的外露位置不得大于缺陷位置！");
                    out.ended = true;
                    return out;
                }
            }
            break;
        }
        case MarkerKind::Bottom:
            valid = cur > c.headPos && cur > c.freeEndPos;
            if (!valid) out.error = QStringLiteral("定义的桩底位置不得小于桩顶和外露！");
            break;
        case MarkerKind::DefectStart:
            valid = c.freeEndPos < cur && cur < c.bottomPos;
            if (!valid)
                out.error = QStringLiteral("定义的缺陷起点位置不在桩顶自由端和桩底范围之内！");
            break;
        case MarkerKind::DefectEnd:
            valid = c.freeEndPos < cur && cur < c.bottomPos;
            if (!valid) out.error = QStringLiteral("定义的缺陷终点位置不在桩顶和桩底范围之内！");
            break;
    }

    if (valid && c.cursorSet == 1 && env.sampleCount >= 2) {
        RemoveCursor(c);
        switch (kind) {
            case MarkerKind::Head:
                c.headPos = at;
                c.headSet = 1;
                break;
            case MarkerKind::FreeEnd:
                c.freeEndPos = at;
                c.freeEndSet = 1;
                break;
            case MarkerKind::Bottom:
                c.bottomPos = at;
                c.bottomSet = 1;
                break;
            case MarkerKind::DefectStart: {
                int32_t& count = *env.defectStartCount;
                const auto k = static_cast<size_t>(((count % 3) + 3) % 3);
                c.defectStart[k] = at;
                c.defectStartSet = 1;
                ++count;
                break;
            }
            case MarkerKind::DefectEnd: {
                int32_t& count = *env.defectEndCount;
                const auto k = static_cast<size_t>(((count % 3) + 3) % 3);
                c.defectEnd[k] = at;
                c.defectEndSet = 1;
                ++count;
                break;
            }
        }
    }

    ReadRibbon(c, env.ribbon);
    if (kind == MarkerKind::Head && c.headSet == 1 && c.bottomSet != 1 && c.freeEndSet != 1)
        AutoPlace(c, env);
    UpdateLengthsOrSpeeds(c, env, out);
    return out;
}

}  // namespace

MarkerLengths LengthsAtFixedSpeeds(int32_t head, int32_t freeEnd, int32_t bottom, int32_t bodySpeed,
                                   int32_t systemSpeed, int32_t intervalUs) {
    MarkerLengths l;
    l.exposed = static_cast<float>(std::floor(1000.0 * (static_cast<double>(freeEnd) - head) * 0.5 *
                                              bodySpeed * intervalUs / 1000000.0) /
                                   1000.0);
    l.anchored = static_cast<float>(std::floor(1000.0 * (static_cast<double>(bottom) - freeEnd) *
                                               0.5 * systemSpeed * intervalUs / 1000000.0) /
                                    1000.0);
    l.total = l.anchored + l.exposed;
    return l;
}

int32_t ClampToSamples(int32_t position, int32_t sampleCount) {
    return std::clamp(position, 1, std::max(1, sampleCount - 1));
}

MarkerOutcome PlaceMarker(ChannelState& c, MarkerKind kind, const MarkerEnv& env) {
    // Markers go only on samples that exist.
    return Place(c, kind, ClampToSamples(env.scale.SampleAt(c.cursorX), env.sampleCount), env);
}

MarkerOutcome PlaceMarkerAt(ChannelState& c, MarkerKind kind, int32_t sample,
                            const MarkerEnv& env) {
    c.cursorPos = ClampToSamples(sample, env.sampleCount);
    c.cursorSet = 1;
    return Place(c, kind, c.cursorPos, env);
}

float CursorDistance(const ChannelState& c, int32_t intervalUs) {
    const double dt = intervalUs;
    if (c.freeEndPos < c.cursorPos) {
        const double p1 =
            (static_cast<double>(c.freeEndPos) - c.headPos) * 0.5 * c.bodySpeed * dt / 1000000.0;
        const double p2 = (static_cast<double>(c.cursorPos) - c.freeEndPos) * 0.5 * c.systemSpeed *
                          dt / 1000000.0;
        return static_cast<float>(CutToMm(p1) + CutToMm(p2));
    }
    return static_cast<float>(std::floor(1000.0 * (static_cast<double>(c.cursorPos) - c.headPos) *
                                         0.5 * c.bodySpeed * dt / 1000000.0) /
                              1000.0);
}

void PlaceCursor(ChannelState& c, const TimeScale& scale, int32_t intervalUs) {
    c.cursorPos = scale.SampleAt(c.cursorX);
    c.cursorSet = 1;
    c.cursorDistance = CursorDistance(c, intervalUs);
}

void RebuildBuffers(ChannelState& c, const TestRecord& rec, int32_t filterHz) {
    std::array<int16_t, 2048> tmp{};
    const int ch = BoundedChannel(c.channel);
    ConditionSamples(rec.rawSamples[static_cast<size_t>(ch)].data(), tmp.data(), filterHz,
                     rec.sampleCount, rec.sampleIntervalUs);
    std::copy(tmp.begin(), tmp.end(), c.timeBuffer.begin());
    c.workSamples = tmp;
}

void ClearMarkers(ChannelState& c, const TestRecord& rec, bool timeDomain,
                  int32_t& defectStartCount, int32_t& defectEndCount) {
    const auto ch = static_cast<size_t>(BoundedChannel(c.channel));
    if (timeDomain) {
        RemoveCursor(c);
        c.headPos = c.freeEndPos = c.bottomPos = 0;
        c.headSet = c.freeEndSet = c.bottomSet = 0;
        c.defectStart.fill(0);
        c.defectEnd.fill(0);
        c.defectStartSet = c.defectEndSet = 0;
        defectStartCount = defectEndCount = 0;
        c.incidentEnd = c.reflectedEnd = 0;
        c.totalLength = c.exposedLength = c.anchorLength = c.cursorDistance = 0.0f;
        c.bodySpeed = rec.bodySpeed;
        c.systemSpeed = rec.analysisSaved == 1 ? rec.systemSpeed : rec.instrSystemSpeed;
    }
    const int32_t setting = rec.channels[ch].filterHz;
    RebuildBuffers(c, rec, setting);
    c.filterHz = setting < 1 ? 0 : setting;
    c.ampFactor = 1.0f;
    c.zoom = 1.0f;
    c.maxAmplitude = rec.channels[ch].maxAmplitude;
}

RibbonValues PublishedValues(const ChannelState& c, const TestRecord& rec) {
    RibbonValues v;
    if (c.headSet == 1 && c.bottomSet == 1) {
        v.exposedLength = c.exposedLength;
        v.anchorLength = c.anchorLength;
    } else {
        v.exposedLength = rec.instrExposedLength;
        v.anchorLength = rec.instrBoltLength - rec.instrExposedLength;
    }
    v.bodySpeed = c.bodySpeed;
    v.systemSpeed = c.systemSpeed;
    return v;
}

MarkerOutcome ApplyRibbonValues(ChannelState& c, const RibbonValues& v, bool fixedSpeed,
                                bool fixedLength, int32_t intervalUs) {
    MarkerOutcome out;
    const int32_t dt = intervalUs;
    if (fixedLength && !fixedSpeed) {
        c.exposedLength = v.exposedLength;
        c.anchorLength = v.anchorLength;
        c.totalLength = v.anchorLength + v.exposedLength;
        c.bodySpeed =
            SpeedFrom(v.exposedLength, static_cast<int64_t>(c.freeEndPos) - c.headPos, dt);
        c.systemSpeed =
            SpeedFrom(v.anchorLength, static_cast<int64_t>(c.bottomPos) - c.freeEndPos, dt);
        out.speedsToRibbon = true;
    } else if (fixedSpeed && !fixedLength) {
        c.bodySpeed = v.bodySpeed;
        c.systemSpeed = v.systemSpeed;
        const auto lo = static_cast<float>((static_cast<double>(c.freeEndPos) - c.headPos) * 0.5 *
                                           v.bodySpeed * dt / 1000000.0);
        const auto lr = static_cast<float>((static_cast<double>(c.bottomPos) - c.freeEndPos) * 0.5 *
                                           v.systemSpeed * dt / 1000000.0);
        c.exposedLength = static_cast<float>(CutToMm(lo));
        c.anchorLength = static_cast<float>(CutToMm(lr));
        c.totalLength = c.anchorLength + c.exposedLength;
        out.lengthsToRibbon = true;
    }
    return out;
}

void ApplySegmentCommand(ChannelState& c, SegmentCommand cmd, const TimeScale& scale,
                         int32_t sampleCount) {
    switch (cmd) {
        case SegmentCommand::Incident:
            c.incidentEnd = ClampToSamples(scale.SampleAt(c.cursorX), sampleCount);
            break;
        case SegmentCommand::Reflected:
            c.reflectedEnd = ClampToSamples(scale.SampleAt(c.cursorX), sampleCount);
            break;
        case SegmentCommand::Clear:
            c.incidentEnd = 0;
            c.reflectedEnd = 0;
            break;
    }
}

}  // namespace ankora
