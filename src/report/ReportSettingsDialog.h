#pragma once

#include <QDialog>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

#include "report/ProjectInfo.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ankora {

class Prompter;
struct ReportSettings;

// 打印设置: edits and saves the project information of the tests, shows the
// saved results of one, picks the tests of the report and sets its options.
// It reads files into a record of its own: the window's test stays as it is.
class ReportSettingsDialog : public QDialog {
    Q_OBJECT
public:
    struct Context {
        ReportSettings& settings;
        const TestFile& current;  // the window's test (its values start the dialog's record)
        QString currentPath;
        QString currentFolder;
        int selectedChannel = 0;
        QStringList treeNames;  // the file tree's entries
        Prompter& prompter;
    };
    explicit ReportSettingsDialog(QWidget* parent, Context context);
    ~ReportSettingsDialog() override;

    // Controls by their resource ids (1026, 1011, 1051, ...).
    QLineEdit* Edit(int id) const { return edits_.value(id); }
    QComboBox* Combo(int id) const { return combos_.value(id); }
    QCheckBox* Check(int id) const { return checks_.value(id); }
    QListWidget* FileList() const { return list_; }
    QLabel* CurrentFileLabel() const { return currentName_; }
    const QString& CurrentPath() const { return currentPath_; }

    void OnSelectAll();
    void OnFileSelChange();
    void OnPerPageChange();
    // False when nothing was written.
    bool OnSaveSingle();
    void OnSaveBatch();
    void OnOK();

    // The option check boxes, in the order of ReportSettings' show fields.
    static const std::array<int, 13> kOptionIds;
    // The report's issue and the options beyond the instrument software's.
    static constexpr int kReportNumberId = 2001;
    static constexpr int kIssueDateId = 2002;
    static constexpr int kSignerNameIds[3] = {2003, 2004, 2005};  // 检测, 审核, 批准
    static constexpr int kSignerDateIds[3] = {2006, 2007, 2008};
    static constexpr int kIssueBlockId = 2010;
    static constexpr int kSummaryPageId = 2011;
    static constexpr int kDepthScaleId = 2012;
    static constexpr int kWaveRangeId = 2013;
    static constexpr int kExpGainId = 2014;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Build();
    void Show(int id, const QString& text);
    // Typed project fields not yet saved: asks 保存 / 不保存 / 取消; false to stay.
    bool KeepTypedFields();
    void FillFields(bool withRemembered);
    ProjectFields ReadFields() const;
    QStringList TickedNames() const;
    bool ReadRecord(const QString& path);

    Context ctx_;
    std::unique_ptr<TestFile> record_;  // the dialog's own record
    QString recordPath_;                // the file the record holds
    QString currentPath_;
    int32_t applyToFollowing_ = 0;
    bool fieldsEdited_ = false;  // project fields typed since they were filled or saved
    int shownRow_ = -1;          // the list row whose file the fields show
    QMap<int, QLineEdit*> edits_;
    QMap<int, QComboBox*> combos_;
    QMap<int, QCheckBox*> checks_;
    QListWidget* list_ = nullptr;
    QLabel* currentName_ = nullptr;
};

}  // namespace ankora
