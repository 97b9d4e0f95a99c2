#pragma once

#include <QString>
#include <cstdint>
#include <span>

#include "session/CommandIds.h"

namespace ankora {

struct FrameState;

// The pictures of the command buttons, drawn by the user interface.
enum class Glyph {
    None,
    Open,
    Save,
    Print,
    Preview,
    PrintSetup,
    Pdf,
    Word,
    TimeDomain,
    Spectrum,
    Phase,
    Energy,
    Compress,
    Expand,
    FillUpper,
    FillLower,
    AutoPick,
    AutoPickAll,
    ChannelAverage,
    About,
    Contact,
};

// When a command can be chosen.
enum class EnableRule {
    Always,
    FileLoaded,
    FileInTimeDomain,  // a file open and the time domain shown
    PrintListReady,
    NotCurrentMode,  // a plot mode, while another mode is shown
    CanCompress,
    CanExpand,
    CombinedMethod,  // the energy segments, with the combined evaluation only
    CanUndo,
    CanRedo,
    Never,
};

// One command of the ribbon, the application menu or the channel view's menu.
struct CommandInfo {
    int id;
    const char16_t* text;      // button or menu-item text
    const char16_t* menuText;  // in the application menu, or null when not there
    const char16_t* resource;  // "description\ntooltip", the command's string resource
    const char* shortcut;      // portable key text ("Ctrl+O"), or null
    Glyph glyph;
    EnableRule enable;
    bool checkable;
};

std::span<const CommandInfo> AllCommands();
const CommandInfo* FindCommand(int id);
QString CommandText(int id);
// The tooltip part of the command's string resource, without its description.
QString CommandTip(int id);
// The description part (empty when there is none).
QString CommandDescription(int id);

// The order of the channel view's context menu; 0 marks a separator.
std::span<const int> ChannelMenuIds();

// Whether a command can be chosen now.
struct CommandContext {
    const FrameState& frame;
    int32_t method;  // the evaluation panel's
    bool printListReady;
    bool canUndo = false;
    bool canRedo = false;
};
bool CommandEnabled(int id, const CommandContext& context);

}  // namespace ankora
