#pragma once

#include <QWidget>
#include <functional>

#include "eval/EvaluationModel.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace ankora {

class CFileData;

// The evaluation panel in the right dock: the method, the grading criteria,
// and the anchored length, compactness and quality of the channel.
class CInfoView : public QWidget {
    Q_OBJECT
public:
    // currentChannel tells which channel the hand-edited values belong to.
    CInfoView(QWidget* parent, std::function<int()> currentChannel);

    EvaluationModel& Model() { return model_; }
    int32_t Method() const { return model_.method; }

    void ShowResult(int32_t percent, int ch, float totalLength, float anchoredLength,
                    float instrBoltLength);
    void ShowStoredResult(int ch, float anchoredLength);
    void ClearResult();
    // The stored values of all three channels from a freshly read record; the
    // controls keep what they show.
    void LoadFromRecord(const CFileData& rec);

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReadControls();   // controls into the model's fields
    void WriteControls();  // the model into the controls
    void EnableResults(bool on);

    EvaluationModel model_;
    std::function<int()> currentChannel_;
    QButtonGroup* methods_;
    QLineEdit* anchorEdit_;
    QLineEdit* percentEdit_;
    QComboBox* gradeList_;
    QComboBox* qualityList_;
    bool writing_ = false;
};

}  // namespace ankora
