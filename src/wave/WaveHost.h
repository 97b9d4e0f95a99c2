#pragma once

#include <QString>

#include "analysis/Markers.h"
#include "session/Session.h"

class QWidget;

namespace ankora {

class Prompter;
class Session;
struct Outcome;

// What the channel views need from the main frame: the session, the prompter,
// the ribbon's typed values, a way to show what a command did, and the frame's
// own commands (plot-mode and zoom keys, Ctrl+R).
class WaveHost {
public:
    virtual ~WaveHost() = default;
    virtual Session& GetSession() = 0;
    virtual Prompter& Prompt() = 0;
    virtual RibbonValues ReadRibbon() = 0;
    // Shows a command's outcome: its warning (over parent), the ribbon texts,
    // the panel, the repaints.
    virtual void Show(const Outcome& outcome, QWidget* parent) = 0;
    // Runs a command that may change the analysis: it can be undone (as
    // undoText) and the work counts as unsaved; then shows its outcome.
    virtual void Run(const QString& undoText, const SessionCommand& command, QWidget* parent) = 0;
    virtual void RunCommand(int id) = 0;
};

}  // namespace ankora
