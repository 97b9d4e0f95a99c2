#include "eval/EvaluationPanel.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dialogs/DialogParts.h"
#include "session/Session.h"

namespace ankora {

EvaluationPanel::EvaluationPanel(QWidget* parent, Session& session)
    : QWidget(parent), session_(session) {
    auto* layout = new QVBoxLayout(this);

    auto* group = new QGroupBox(QStringLiteral("密实度评判标准"), this);
    auto* groupLayout = new QVBoxLayout(group);
    methods_ = new QButtonGroup(this);
    const QString names[] = {QStringLiteral("反射能量法"), QStringLiteral("长度计算法"),
                             QStringLiteral("综合评判")};
    const int ids[] = {1001, 1002, 1007};
    for (int m = 0; m < 3; ++m) {
        auto* b = new QRadioButton(names[m], group);
        b->setProperty("controlId", ids[m]);
        methods_->addButton(b, m);
        groupLayout->addWidget(b);
    }
    layout->addWidget(group);

    auto* criteria = new QGridLayout;
    const QString letters[] = {QStringLiteral("A："), QStringLiteral("B："), QStringLiteral("C："),
                               QStringLiteral("D：")};
    const QString texts[] = {
        QStringLiteral("波形规则，指数快速衰减，无缺陷反射，杆底反射微弱或没有；"),
        QStringLiteral("波形较规则，快速衰减，有较弱的缺陷反射，可见清晰的杆底反射波；"),
        QStringLiteral(
            "波形欠规则，逐步或间歇衰减，明显缺陷发射，清晰的杆底反射波，无杆底多次反射；"),
        QStringLiteral("波形不规则，慢速衰减，明显缺陷反射波及多次反射波，清晰多次杆底反射；"),
    };
    for (int i = 0; i < 4; ++i) {
        criteria->addWidget(new QLabel(letters[i], this), i, 0, Qt::AlignTop);
        auto* t = new QLabel(texts[i], this);
        t->setWordWrap(true);
        criteria->addWidget(t, i, 1);
    }
    layout->addLayout(criteria);

    layout->addWidget(new QLabel(QStringLiteral("锚固长度(m)"), this));
    anchorEdit_ = new QLineEdit(this);
    anchorEdit_->setReadOnly(true);
    layout->addWidget(anchorEdit_);

    layout->addWidget(new QLabel(QStringLiteral("密实度"), this));
    auto* row = new QHBoxLayout;
    gradeList_ = new QComboBox(this);
    gradeList_->addItems(
        {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    percentEdit_ = DigitsEdit(this);
    row->addWidget(gradeList_);
    row->addWidget(percentEdit_);
    row->addWidget(new QLabel(QStringLiteral("%"), this));
    layout->addLayout(row);

    layout->addWidget(new QLabel(QStringLiteral("质量等级"), this));
    qualityList_ = new QComboBox(this);
    qualityList_->addItems(
        {QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III"), QStringLiteral("IV")});
    layout->addWidget(qualityList_);
    sourceLabel_ = new QLabel(this);
    sourceLabel_->setWordWrap(true);
    sourceLabel_->setStyleSheet(QStringLiteral("color: #555;"));
    layout->addWidget(sourceLabel_);
    layout->addStretch();

    connect(MethodButton(0), &QRadioButton::clicked, this, &EvaluationPanel::OnMethodFixed);
    connect(MethodButton(1), &QRadioButton::clicked, this, &EvaluationPanel::OnMethodFixed);
    connect(MethodButton(2), &QRadioButton::clicked, this, &EvaluationPanel::OnMethodCombined);
    connect(gradeList_, &QComboBox::currentIndexChanged, this, &EvaluationPanel::OnGradeChange);
    connect(qualityList_, &QComboBox::currentIndexChanged, this, &EvaluationPanel::OnQualityChange);
    percentEdit_->installEventFilter(this);

    // Initial update: the reflected-energy method, the result controls disabled.
    session_.SetMethod(EvaluationModel::kReflectedEnergy, QString());
    Refresh();
}

void EvaluationPanel::Run(const QString& undoText, const SessionCommand& command) {
    if (run) {
        run(undoText, command);
    } else {
        command();
        Refresh();
    }
}

QRadioButton* EvaluationPanel::MethodButton(int method) const {
    return static_cast<QRadioButton*>(methods_->button(method));
}

int32_t EvaluationPanel::Method() const { return session_.Method(); }

void EvaluationPanel::ReadControls() {
    const int checked = methods_->checkedId();
    const int32_t method = checked >= 0 ? checked : session_.Method();
    const QString text = percentEdit_->text();
    Run(QStringLiteral("评判方法"),
        [this, method, text] { return session_.SetMethod(method, text); });
}

void EvaluationPanel::Refresh() {
    const EvaluationModel& m = session_.Panel();
    writing_ = true;
    if (QAbstractButton* b = methods_->button(m.method)) b->setChecked(true);
    anchorEdit_->setText(m.shown.anchorText);
    percentEdit_->setText(m.shown.percentText);
    gradeList_->setCurrentIndex(m.shown.gradeIndex);
    qualityList_->setCurrentIndex(m.shown.qualityIndex);
    sourceLabel_->setText(ResultSourcesText(m.shown.sources));
    EnableResults(m.ResultsEditable());
    writing_ = false;
}

void EvaluationPanel::EnableResults(bool on) {
    percentEdit_->setEnabled(on);
    gradeList_->setEnabled(on);
    qualityList_->setEnabled(on);
}

void EvaluationPanel::OnMethodFixed() {
    ReadControls();
    EnableResults(false);
}

void EvaluationPanel::OnMethodCombined() {
    ReadControls();
    EnableResults(true);
}

void EvaluationPanel::OnPercentKillFocus() {
    if (writing_) return;
    const QString text = percentEdit_->text();
    Run(QStringLiteral("输入密实度"), [this, text] { return session_.PercentEdited(text); });
    Refresh();
}

void EvaluationPanel::OnGradeChange(int index) {
    if (writing_) return;  // only the user's choice is stored
    Run(QStringLiteral("选择密实度等级"), [this, index] { return session_.GradePicked(index); });
}

void EvaluationPanel::OnQualityChange(int index) {
    if (writing_) return;
    Run(QStringLiteral("选择质量等级"), [this, index] { return session_.QualityPicked(index); });
}

bool EvaluationPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == percentEdit_ && event->type() == QEvent::FocusOut) OnPercentKillFocus();
    return QWidget::eventFilter(watched, event);
}

}  // namespace ankora
