#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "session/Session.h"

class QUndoStack;

namespace ankora {

// The undo history of the open test: each session command that changed the
// analysis becomes one step, holding the analysis before and after it. The
// stack's clean state is the saved state: unsaved work is a stack that is
// not clean.
class UndoHistory : public QObject {
    Q_OBJECT
public:
    // show: what the window does with the outcome of an undo or a redo.
    UndoHistory(Session& session, std::function<void(const Outcome&)> show, QObject* parent);
    ~UndoHistory() override;

    QUndoStack* Stack() const { return stack_; }

    // Runs a command; when it changed the analysis, it becomes a step named text.
    Outcome Record(const QString& text, const SessionCommand& command);
    void Undo();
    void Redo();
    // Another test is shown, or nothing: no steps, nothing unsaved.
    void Clear();
    // The analysis as it is now is saved.
    void MarkSaved();
    bool Unsaved() const;

private:
    Session& session_;
    std::function<void(const Outcome&)> show_;
    QUndoStack* stack_;
};

}  // namespace ankora
