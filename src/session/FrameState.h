#pragma once

#include <cstdint>

#include "analysis/ExpGain.h"
#include "dsp/Spectrum.h"
#include "session/CommandIds.h"

namespace ankora {

// State of the ribbon's wave-speed and length boxes. Exactly one of the two
// check boxes is on after any toggle; each pair of boxes is editable with its box.
struct RibbonState {
    int32_t fixedSpeed = 1;
    int32_t fixedLength = 0;
    int32_t speedEditsEnabled = 1;
    int32_t lengthEditsEnabled = 0;

    void ToggleFixedSpeed();
    void ToggleFixedLength();
};

// What the three channel views share.
struct FrameState {
    int32_t viewMode = ID_VIEW_TIME;
    int32_t fillUpper = 0;
    int32_t fillLower = 0;
    int32_t fileLoaded = 0;
    int32_t splitterReady = 0;
    int32_t zoomIndex = 1;
    int32_t scrollX = 0;  // pixels of a zoomed plot scrolled out on the left
    SpectrumResult spectrumResult;
    RibbonState ribbon;
    // Display aids: they change what is drawn, never the analysis.
    int32_t expGain = 0;  // 指数放大
    float expGainPerMs = kExpGainDefaultPerMs;
    int32_t channelAverage = 0;  // 通道平均 in the selected channel's view

    static float ZoomFactor(int index);
    float Zoom() const { return ZoomFactor(zoomIndex); }
    bool CanCompress() const { return zoomIndex != 0; }
    bool CanExpand() const { return zoomIndex != 4; }
    bool Compress();  // true when the step changed
    bool Expand();
    void ToggleFillUpper();
    void ToggleFillLower();
    // Switches the plot mode; returns the spectral flag of the new mode.
    int32_t SetViewMode(int32_t mode);
    bool ModeEnabled(int32_t mode) const { return viewMode != mode; }
    // Spectrum, phase and energy share the spectral layout; the time domain has its own.
    bool SpectralMode() const { return viewMode != ID_VIEW_TIME; }
};

inline bool IsPlotMode(int id) { return id >= ID_VIEW_TIME && id <= ID_VIEW_ENERGY; }

}  // namespace ankora
