#include "analysis/SpectralPlots.h"

#include <algorithm>

#include "analysis/PlotGeometry.h"

namespace ankora {

PlotScale SpectrumPlotScale(const ChannelState& c, int n, int width, int height) {
    PlotScale s;
    n = std::clamp(n, 0, 2048);
    if (n <= 0) return s;
    const float hi = GetMaxSample(c.spectrumBuffer.data(), n);
    const float lo = GetMinSample(c.spectrumBuffer.data(), n);
    s.scaleY = hi > lo ? static_cast<float>(height - 20) / (hi - lo) : 0.0f;
    s.stepX = SpectrumStepX(width, n);
    s.lo = lo;
    return s;
}

PlotScale PhasePlotScale(int n, int width, int height) {
    PlotScale s;
    s.scaleY = static_cast<float>(height - 20) / 360.0f;
    s.stepX = PhaseStepX(width, n);
    s.lo = -180.0;
    return s;
}

PlotScale EnergyPlotScale(const ChannelState& c, int n, int width, int height) {
    PlotScale s;
    n = std::clamp(n, 0, 2048);
    s.stepX = PhaseStepX(width, n);
    if (n <= 0) return s;
    const double hi = GetMaxInt(c.energyTable.data(), n);
    const double lo = GetMinInt(c.energyTable.data(), n);
    s.scaleY = PlotScaleY(height, lo, hi);
    s.lo = lo;
    return s;
}

SpectrumReadouts SpectrumReadoutsFor(const ChannelState& c, int n, float stepX) {
    n = std::clamp(n, 0, 2048);
    const float resolutionHz = c.spectrum.resolutionHz;
    int best = 0;
    for (int i = 1; i < n; ++i) {
        if (c.spectrumBuffer[static_cast<size_t>(i)] > c.spectrumBuffer[static_cast<size_t>(best)])
            best = i;
    }
    SpectrumReadouts r;
    r.fmaxKHz = static_cast<float>(static_cast<double>(best) * resolutionHz / 1000.0);
    r.curKHz = static_cast<float>(TickKHz(c.cursorX, stepX, 1.0f, resolutionHz));
    return r;
}

}  // namespace ankora
