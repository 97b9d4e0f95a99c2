#include "app/UndoHistory.h"

#include <QUndoCommand>
#include <QUndoStack>

namespace ankora {

namespace {

// One step: the analysis before and after a command, put back through the session.
class AnalysisStep : public QUndoCommand {
public:
    AnalysisStep(const QString& text, Session& session, AnalysisSnapshot before,
                 AnalysisSnapshot after, const std::function<void(const Outcome&)>& show)
        : QUndoCommand(text),
          session_(session),
          before_(std::move(before)),
          after_(std::move(after)),
          show_(show) {}

    void undo() override { show_(session_.Restore(before_)); }
    void redo() override {
        // The command itself already ran when the step was pushed.
        if (done_) {
            done_ = false;
            return;
        }
        show_(session_.Restore(after_));
    }

private:
    Session& session_;
    AnalysisSnapshot before_;
    AnalysisSnapshot after_;
    const std::function<void(const Outcome&)>& show_;
    bool done_ = true;
};

}  // namespace

UndoHistory::UndoHistory(Session& session, std::function<void(const Outcome&)> show,
                         QObject* parent)
    : QObject(parent), session_(session), show_(std::move(show)), stack_(new QUndoStack(this)) {
    stack_->setUndoLimit(500);
}

UndoHistory::~UndoHistory() = default;

Outcome UndoHistory::Record(const QString& text, const SessionCommand& command) {
    AnalysisSnapshot before = session_.Snapshot();
    const Outcome out = command();
    AnalysisSnapshot after = session_.Snapshot();
    if (!before.SameAnalysis(after))
        stack_->push(new AnalysisStep(text, session_, std::move(before), std::move(after), show_));
    return out;
}

void UndoHistory::Undo() { stack_->undo(); }
void UndoHistory::Redo() { stack_->redo(); }

void UndoHistory::Clear() { stack_->clear(); }

void UndoHistory::MarkSaved() { stack_->setClean(); }

bool UndoHistory::Unsaved() const { return !stack_->isClean(); }

}  // namespace ankora
