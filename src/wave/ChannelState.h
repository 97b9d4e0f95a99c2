#pragma once

#include <array>
#include <cstdint>

namespace ankora {

// The live analysis of one channel, as its view holds it: buffers, markers,
// lengths, speeds and display settings. Plain data; the view paints it and the
// marker and evaluation functions change it.
struct ChannelState {
    int32_t channel = 0;
    int32_t cursorX = 0;  // pixels divided by the zoom
    std::array<int16_t, 3072> timeBuffer{};
    std::array<int16_t, 2048> spectrumBuffer{};
    std::array<int32_t, 2048> phaseTable{};
    std::array<int32_t, 2048> energyTable{};
    std::array<int16_t, 2048> workSamples{};
    int32_t filterHz = 0;
    float fmaxKHz = 0.0f;
    float curKHz = 0.0f;
    float plotScaleY = 0.0f;
    float plotStepX = 0.0f;
    float ampStep = 0.1f;
    int32_t cursorPos = -1;
    int32_t headPos = 0;
    int32_t freeEndPos = 0;
    int32_t bottomPos = 0;
    std::array<int32_t, 3> defectStart{};
    std::array<int32_t, 3> defectEnd{};
    int32_t cursorSet = 0;
    int32_t headSet = 0;
    int32_t freeEndSet = 0;
    int32_t bottomSet = 0;
    int32_t defectStartSet = 0;
    int32_t defectEndSet = 0;
    int32_t traceWidth = 1;
    float zoom = 1.0f;
    float ampFactor = 1.0f;
    int32_t maxAmplitude = 1700;
    int32_t incidentEnd = 0;
    int32_t reflectedEnd = 0;
    int32_t integrateMode = 0;
    std::array<float, 2048> velocity{};
    float totalLength = 0.0f;
    float exposedLength = 0.0f;
    float anchorLength = 0.0f;
    float cursorDistance = 0.0f;
    float defectTotal = 0.0f;
    float defectLast = 0.0f;
    int32_t bodySpeed = 0;
    int32_t systemSpeed = 0;
};

}  // namespace ankora
