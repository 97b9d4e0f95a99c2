#pragma once

#include "dsp/Spectrum.h"
#include "wave/ChannelState.h"

namespace ankora {

class CFileData;

// The numbers behind the spectrum, phase and energy plots of a view. Each
// fills the view's plotScaleY and plotStepX for the given client size and
// returns the value drawn on the baseline (lo).

// Spectrum: the raw samples conditioned with the view's filter, transformed
// into spectrumBuffer and phaseTable; result receives the spectrum result.
double PrepareSpectrumPlot(ChannelState& c, const CFileData& rec, int width, int height,
                           SpectrumResult& result);
// FMAX and Cur readouts of the spectrum, in kHz.
void UpdateSpectrumReadouts(ChannelState& c, int n, float resolutionHz);
// Phase: from the phase table as the last spectrum left it; -180 on the baseline.
double PreparePhasePlot(ChannelState& c, int n, int width, int height);
// Instantaneous energy of workSamples into energyTable.
double PrepareEnergyPlot(ChannelState& c, const CFileData& rec, int width, int height);

}  // namespace ankora
