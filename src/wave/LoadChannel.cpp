#include "wave/LoadChannel.h"

#include <algorithm>

#include "dsp/Compactness.h"
#include "dsp/Filter.h"
#include "record/FileData.h"

namespace ankora {

SpectrumResult LoadChannel(ChannelState& c, CFileData& rec, int ch, AnchorRule rule,
                           int32_t& defectStartCount, int32_t& defectEndCount) {
    const auto i = static_cast<size_t>(ch);
    c.timeBuffer.fill(0);
    std::fill_n(c.workSamples.begin(), 1024, int16_t{0});
    std::fill_n(c.spectrumBuffer.begin(), 1024, int16_t{0});
    // Every phase entry starts at 0, so bins past the transform size draw as 0.
    c.phaseTable.fill(0);

    ConditionSamples(rec.rawSamples[i].data(), rec.filteredSamples[i].data(), rec.filterHz[i],
                     rec.sampleCount, rec.sampleIntervalUs);
    std::copy_n(rec.filteredSamples[i].begin(), 2048, c.workSamples.begin());
    std::copy_n(rec.filteredSamples[i].begin(), 2048, c.timeBuffer.begin());
    std::copy_n(rec.filteredSamples[i].begin(), 2048, c.spectrumBuffer.begin());

    SpectrumResult result;
    CalcSpectrum(c.spectrumBuffer, c.phaseTable, static_cast<float>(rec.sampleIntervalUs), result,
                 rec.sampleCount);

    c.filterHz = rec.filterHz[i];
    c.maxAmplitude = rec.maxAmplitude[i];
    c.headPos = rec.headPos[i];
    c.freeEndPos = rec.freeEndPos[i];
    c.bottomPos = rec.bottomPos[i];
    c.headSet = c.headPos > 0 ? 1 : 0;
    c.freeEndSet = c.freeEndPos > 0 ? 1 : 0;
    c.bottomSet = c.bottomPos > 0 ? 1 : 0;
    c.defectStart = rec.defectStart[i];
    c.defectEnd = rec.defectEnd[i];
    c.totalLength = rec.totalLength[i];
    c.exposedLength = rec.exposedLength[i];
    c.anchorLength = rule == AnchorRule::PanelAnchorLength
                         ? rec.panelAnchorLength[i]
                         : rec.totalLength[i] - rec.exposedLength[i];
    c.bodySpeed = rec.bodySpeed;
    c.systemSpeed = rec.analysisSaved != 0 ? rec.systemSpeed : rec.instrSystemSpeed;
    c.incidentEnd = rec.incidentEnd[i];
    c.reflectedEnd = rec.reflectedEnd[i];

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
    if (c.integrateMode)
        IntegrateSignal(c.timeBuffer.data(), rec.sampleCount, rec.sampleIntervalUs,
                        c.velocity.data());

    c.traceWidth = rec.analysisSaved == 1 && rec.currentChannel == ch ? 2 : 1;
    return result;
}

}  // namespace ankora
