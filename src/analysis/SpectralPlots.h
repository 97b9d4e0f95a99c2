#pragma once

#include "analysis/ChannelState.h"

namespace ankora {

// The scales of the spectrum, phase and energy plots of a channel for a view
// size, computed from its buffers without changing them.
struct PlotScale {
    float scaleY = 0.0f;  // pixels per unit; 0 draws a flat trace on the baseline
    float stepX = 1.0f;   // pixels per entry
    double lo = 0.0;      // the value on the baseline
};

// Spectrum: a short record is stretched over the width.
PlotScale SpectrumPlotScale(const ChannelState& c, int n, int width, int height);
// Phase: -180 on the baseline, +180 at the top; a long record is squeezed into the width.
PlotScale PhasePlotScale(int n, int width, int height);
// Instantaneous energy: from the lowest to the highest value.
PlotScale EnergyPlotScale(const ChannelState& c, int n, int width, int height);

// The spectrum readouts, in kHz: the bin of the largest display value, and the
// frequency under the cursor.
struct SpectrumReadouts {
    float fmaxKHz = 0.0f;
    float curKHz = 0.0f;
};
SpectrumReadouts SpectrumReadoutsFor(const ChannelState& c, int n, float stepX);

}  // namespace ankora
