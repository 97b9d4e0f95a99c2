#include "analysis/ChannelLoad.h"

#include <algorithm>
#include <atomic>

#include "dsp/Compactness.h"
#include "dsp/Filter.h"

namespace ankora {

uint64_t NextBuffersVersion() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

void RefreshPhase(ChannelState& c, const TestRecord& rec) {
    // Every phase entry starts at 0, so bins past the transform size draw as 0.
    c.phaseTable.fill(0);
    CalcPhase(c.workSamples, c.phaseTable, BoundedCount(rec.sampleCount));
}

void RefreshDerivedBuffers(ChannelState& c, const TestRecord& rec, bool withPhase) {
    c.buffersVersion = NextBuffersVersion();
    const int n = BoundedCount(rec.sampleCount);
    c.spectrumBuffer = c.workSamples;
    c.phaseTable.fill(0);
    CalcSpectrum(c.spectrumBuffer,
                 withPhase ? std::span<int32_t>(c.phaseTable) : std::span<int32_t>(),
                 static_cast<float>(rec.sampleIntervalUs), c.spectrum, n);
    c.energyTable.fill(0);
    CalcEnergy(c.workSamples.data(), c.energyTable.data(),
               static_cast<uint32_t>(rec.sampleIntervalUs), n);
    if (c.integrateMode)
        IntegrateSignal(c.timeBuffer.data(), n, rec.sampleIntervalUs, c.velocity.data());
}

void LoadChannel(ChannelState& c, TestRecord& rec, int ch, AnchorRule rule,
                 int32_t& defectStartCount, int32_t& defectEndCount, bool withPhase) {
    const auto i = static_cast<size_t>(ch);
    ConditionSamples(rec.rawSamples[i].data(), rec.filteredSamples[i].data(),
                     rec.channels[i].filterHz, rec.sampleCount, rec.sampleIntervalUs);
    c.timeBuffer.fill(0);
    c.workSamples.fill(0);
    const int n = BoundedCount(rec.sampleCount);
    std::copy_n(rec.filteredSamples[i].begin(), n, c.workSamples.begin());
    std::copy_n(rec.filteredSamples[i].begin(), n, c.timeBuffer.begin());

    c.Analysis() = rec.channels[i];
    // The panel grades against total minus exposed; the view's Lr follows the rule.
    c.panelAnchorLength = rec.channels[i].totalLength - rec.channels[i].exposedLength;
    c.anchorLength = rule == AnchorRule::PanelAnchorLength ? rec.channels[i].panelAnchorLength
                                                           : c.panelAnchorLength;
    c.headSet = c.headPos > 0 ? 1 : 0;
    c.freeEndSet = c.freeEndPos > 0 ? 1 : 0;
    c.bottomSet = c.bottomPos > 0 ? 1 : 0;

    const auto positive = [](int32_t v) { return v > 0; };
    defectStartCount =
        static_cast<int32_t>(std::count_if(c.defectStart.begin(), c.defectStart.end(), positive));
    defectEndCount =
        static_cast<int32_t>(std::count_if(c.defectEnd.begin(), c.defectEnd.end(), positive));
    c.defectStartSet = defectStartCount > 0 ? 1 : 0;
    c.defectEndSet = defectEndCount > 0 ? 1 : 0;

    // The previous file's cursor and derived values mean nothing on this one.
    c.cursorPos = -1;
    c.cursorSet = 0;
    c.cursorDistance = 0.0f;
    c.defectTotal = c.defectLast = 0.0f;
    c.traceWidth = rec.analysisSaved == 1 && rec.currentChannel == ch ? 2 : 1;
    RefreshDerivedBuffers(c, rec, withPhase);
}

TestRecord CollectRecord(const TestRecord& current, const std::array<ChannelState, 3>& states,
                         int selectedChannel) {
    TestRecord rec = current;
    const auto placed = [](int32_t v) { return v < 1 ? 0 : v; };
    for (int i = 0; i < 3; ++i) {
        const ChannelState& c = states[static_cast<size_t>(i)];
        ChannelAnalysis a = c.Analysis();
        a.headPos = c.headSet == 1 ? c.headPos : 0;
        a.freeEndPos = c.freeEndSet == 1 ? c.freeEndPos : 0;
        a.bottomPos = c.bottomSet == 1 ? c.bottomPos : 0;
        for (int32_t& v : a.defectStart) v = placed(v);
        for (int32_t& v : a.defectEnd) v = placed(v);
        a.exposedLength = c.freeEndSet == 1 ? c.exposedLength : 0.0f;
        a.totalLength = c.bottomSet == 1 ? c.totalLength : 0.0f;
        rec.channels[static_cast<size_t>(i)] = a;
    }
    rec.currentChannel = selectedChannel;
    rec.analysisSaved = 1;
    const ChannelState& sel = states[static_cast<size_t>(BoundedChannel(selectedChannel))];
    rec.bodySpeed = sel.bodySpeed;
    rec.systemSpeed = sel.systemSpeed;
    return rec;
}

}  // namespace ankora
