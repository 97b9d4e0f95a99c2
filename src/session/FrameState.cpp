#include "session/FrameState.h"

namespace ankora {

void RibbonState::ToggleFixedSpeed() {
    fixedSpeed = fixedSpeed ? 0 : 1;
    fixedLength = fixedSpeed ? 0 : 1;
    speedEditsEnabled = fixedSpeed;
    lengthEditsEnabled = fixedLength;
}

void RibbonState::ToggleFixedLength() {
    fixedLength = fixedLength ? 0 : 1;
    fixedSpeed = fixedLength ? 0 : 1;
    speedEditsEnabled = fixedSpeed;
    lengthEditsEnabled = fixedLength;
}

float FrameState::ZoomFactor(int index) {
    static constexpr float kFactors[] = {0.5f, 1.0f, 2.0f, 3.0f, 4.0f};
    return index >= 0 && index <= 4 ? kFactors[index] : 1.0f;
}

bool FrameState::Compress() {
    if (zoomIndex <= 0) return false;
    --zoomIndex;
    return true;
}

bool FrameState::Expand() {
    if (zoomIndex >= 4) return false;
    ++zoomIndex;
    return true;
}

void FrameState::ToggleFillUpper() {
    fillUpper = fillUpper ? 0 : 1;
    if (fillUpper) fillLower = 0;
}

void FrameState::ToggleFillLower() {
    fillLower = fillLower ? 0 : 1;
    if (fillLower) fillUpper = 0;
}

int32_t FrameState::SetViewMode(int32_t mode) {
    viewMode = mode;
    return mode == ID_VIEW_TIME ? 0 : 1;
}

}  // namespace ankora
