#pragma once

#include <array>
#include <cstdint>

#include "dsp/Spectrum.h"
#include "record/ChannelAnalysis.h"

namespace ankora {

// A channel as the window works on it: its analysis (the same value the record
// holds three of), which of the markers are placed, the cursor and the display
// settings, and the buffers its plots are drawn from. Buffers are rebuilt when
// the samples or the filter change, never while painting.
struct ChannelState : ChannelAnalysis {
    int32_t channel = 0;
    int32_t cursorX = 0;  // pixels divided by the zoom
    int32_t cursorPos = -1;
    int32_t cursorSet = 0;
    int32_t headSet = 0;
    int32_t freeEndSet = 0;
    int32_t bottomSet = 0;
    int32_t defectStartSet = 0;
    int32_t defectEndSet = 0;
    int32_t traceWidth = 1;
    float zoom = 1.0f;
    float ampFactor = 1.0f;
    float ampStep = 0.1f;
    int32_t integrateMode = 0;
    float anchorLength = 0.0f;  // Lr as the markers and the ribbon give it
    float cursorDistance = 0.0f;
    float defectTotal = 0.0f;
    float defectLast = 0.0f;

    std::array<int16_t, 3072> timeBuffer{};
    std::array<int16_t, 2048> workSamples{};
    std::array<int16_t, 2048> spectrumBuffer{};
    std::array<int32_t, 2048> phaseTable{};
    std::array<int32_t, 2048> energyTable{};
    std::array<float, 2048> velocity{};
    SpectrumResult spectrum;
    // Changes whenever the buffers the trace is drawn from change, so that a
    // drawn trace can be kept until then.
    uint64_t buffersVersion = 0;

    ChannelAnalysis& Analysis() { return *this; }
    const ChannelAnalysis& Analysis() const { return *this; }
};

}  // namespace ankora
