#pragma once

#include <cstdint>

#include "wave/Markers.h"

namespace ankora {

class CFileData;
class Prompter;
struct FrameState;

// What the channel views need from the main frame: the shared plot state, the
// ribbon boxes, the evaluation panel and the frame's commands.
class WaveHost {
public:
    virtual ~WaveHost() = default;
    virtual FrameState& Frame() = 0;
    virtual Prompter& Prompt() = 0;

    virtual RibbonValues ReadRibbon() = 0;
    virtual void WriteSpeeds(int32_t bodySpeed, int32_t systemSpeed) = 0;
    virtual void WriteLengths(float exposedLength, float anchorLength) = 0;

    virtual int32_t PanelMethod() = 0;
    virtual void PanelShowResult(int32_t percent, int ch, float totalLength,
                                 float anchorLength) = 0;
    virtual void PanelShowStored(int ch, float anchorLength) = 0;
    virtual void PanelClear() = 0;

    // A frame command triggered from a view (plot-mode and zoom keys, Ctrl+R).
    virtual void RunCommand(int id) = 0;
    // The status bar texts of a loaded record.
    virtual void ShowRecordStatus(const CFileData& rec) = 0;
};

}  // namespace ankora
