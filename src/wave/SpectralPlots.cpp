#include "wave/SpectralPlots.h"

#include <algorithm>

#include "dsp/Filter.h"
#include "record/FileData.h"
#include "wave/PlotGeometry.h"

namespace ankora {

double PrepareSpectrumPlot(ChannelState& c, const CFileData& rec, int width, int height,
                           SpectrumResult& result) {
    const int n = rec.sampleCount;
    const auto ch = static_cast<size_t>(BoundedChannel(c.channel));
    std::array<int16_t, 2048> buffer{};
    ConditionSamples(rec.rawSamples[ch].data(), buffer.data(), c.filterHz, n, rec.sampleIntervalUs);
    c.spectrumBuffer = buffer;
    CalcSpectrum(c.spectrumBuffer, c.phaseTable, static_cast<float>(rec.sampleIntervalUs), result,
                 n);
    if (n <= 0) {
        c.plotScaleY = 0.0f;
        c.plotStepX = 1.0f;
        return 0.0;
    }
    const float hi = GetMaxSample(c.spectrumBuffer.data(), n);
    const float lo = GetMinSample(c.spectrumBuffer.data(), n);
    c.plotScaleY = hi > lo ? static_cast<float>(height - 20) / (hi - lo) : 0.0f;
    c.plotStepX = SpectrumStepX(width, n);
    return lo;
}

void UpdateSpectrumReadouts(ChannelState& c, int n, float resolutionHz) {
    int best = 0;
    for (int i = 1; i < n; ++i) {
        if (c.spectrumBuffer[static_cast<size_t>(i)] > c.spectrumBuffer[static_cast<size_t>(best)])
            best = i;
    }
    c.fmaxKHz = static_cast<float>(static_cast<double>(best) * resolutionHz / 1000.0);
    c.curKHz = static_cast<float>(TickKHz(c.cursorX, c.plotStepX, 1.0f, resolutionHz));
}

double PreparePhasePlot(ChannelState& c, int n, int width, int height) {
    c.plotScaleY = static_cast<float>(height - 20) / 360.0f;
    c.plotStepX = PhaseStepX(width, n);
    return -180.0;
}

double PrepareEnergyPlot(ChannelState& c, const CFileData& rec, int width, int height) {
    const int n = std::clamp(rec.sampleCount, 0, 2048);
    c.plotStepX = PhaseStepX(width, n);
    if (n <= 0) {
        c.plotScaleY = 0.0f;
        return 0.0;
    }
    CalcEnergy(c.workSamples.data(), c.energyTable.data(),
               static_cast<uint32_t>(rec.sampleIntervalUs), n);
    const double hi = GetMaxInt(c.energyTable.data(), n);
    const double lo = GetMinInt(c.energyTable.data(), n);
    c.plotScaleY = PlotScaleY(height, lo, hi);
    return lo;
}

}  // namespace ankora
