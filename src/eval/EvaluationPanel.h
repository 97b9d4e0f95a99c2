#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

#include "session/Session.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace ankora {

class Session;

// The evaluation panel in the right dock: the method, the grading criteria,
// and the anchored length, compactness and quality of the channel. It shows
// the session's panel state; hand-edited values go to the selected channel.
class EvaluationPanel : public QWidget {
    Q_OBJECT
public:
    EvaluationPanel(QWidget* parent, Session& session);

    // How the panel's changes run (set by the main window, which makes them
    // undoable); by default they simply run.
    std::function<void(const QString& undoText, const SessionCommand& command)> run;

    int32_t Method() const;
    // Shows what the session's panel holds now.
    void Refresh();

    // Handlers.
    void OnMethodFixed();
    void OnMethodCombined();
    void OnPercentKillFocus();
    void OnGradeChange(int index);
    void OnQualityChange(int index);

    QRadioButton* MethodButton(int method) const;
    QLineEdit* AnchorEdit() const { return anchorEdit_; }
    QLineEdit* PercentEdit() const { return percentEdit_; }
    QComboBox* GradeList() const { return gradeList_; }
    QComboBox* QualityList() const { return qualityList_; }
    // Which shown results were typed, worked out or read from the file.
    QLabel* SourceLabel() const { return sourceLabel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReadControls();  // the method and the percentage edit into the session
    void EnableResults(bool on);
    void Run(const QString& undoText, const SessionCommand& command);

    Session& session_;
    QButtonGroup* methods_;
    QLineEdit* anchorEdit_;
    QLineEdit* percentEdit_;
    QComboBox* gradeList_;
    QComboBox* qualityList_;
    QLabel* sourceLabel_;
    bool writing_ = false;
};

}  // namespace ankora
