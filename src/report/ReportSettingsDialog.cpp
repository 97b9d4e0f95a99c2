#include "report/ReportSettingsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "dialogs/Prompter.h"
#include "record/SafeWrite.h"
#include "report/ReportSettings.h"
#include "text/NameOrder.h"

namespace ankora {

namespace {

// The ten project edits in info order.
constexpr int kTextIds[kInfoTexts] = {1026, 1045, 1015, 1019, 1057, 1058, 1036, 1017, 1056, 1023};

// The print options: id, text, member.
struct Option {
    int id;
    const char16_t* text;
    int32_t ReportSettings::*member;
};
const Option kOptions[13] = {
    {1031, u"工程名称", &ReportSettings::showWorksName},
    {1032, u"项目名称", &ReportSettings::showItemName},
    {1033, u"文件编号", &ReportSettings::showFileNumber},
    {1034, u"检测时间", &ReportSettings::showTestDate},
    {1052, u"安装日期", &ReportSettings::showInstallDate},
    {1053, u"锚杆位置", &ReportSettings::showBoltPosition},
    {1054, u"合同标段", &ReportSettings::showContractSection},
    {1055, u"施工单位", &ReportSettings::showConstructionUnit},
    {1059, u"锚杆类型", &ReportSettings::showBoltType},
    {1060, u"围岩等级", &ReportSettings::showRockGrade},
    {1035, u"长度参数", &ReportSettings::showLengths},
    {1037, u"密实度参数", &ReportSettings::showCompactness},
    {1038, u"缺陷参数", &ReportSettings::showDefects},
};

const QString kCaption = MessageCaption();

}  // namespace

const std::array<int, 13> ReportSettingsDialog::kOptionIds = [] {
    std::array<int, 13> ids{};
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = kOptions[i].id;
    return ids;
}();

ReportSettingsDialog::ReportSettingsDialog(QWidget* parent, Context context)
    : QDialog(parent), ctx_(std::move(context)), record_(std::make_unique<TestFile>(ctx_.current)) {
    setWindowTitle(QStringLiteral("打印设置"));
    Build();
    ReportSettings& s = ctx_.settings;

    // Opening, in the order the instrument software does it.
    Check(1044)->setChecked(true);
    for (const QString& n : s.boltTypeNames) Combo(1020)->addItem(n);
    for (const QString& n : s.rockGradeNames) Combo(1028)->addItem(n);
    Show(1022, s.instrumentModel);
    ReadRecord(ctx_.currentPath);
    FillFields(false);
    Combo(1025)->setCurrentIndex(s.standardIndex);
    Combo(1051)->setCurrentIndex(PerPageIndex(s.testsPerPage));
    for (const Option& o : kOptions) Check(o.id)->setChecked(s.*o.member == 1);
    Combo(1061)->setCurrentIndex(s.reportTemplate);
    Edit(kReportNumberId)->setText(s.reportNumber);
    Edit(kIssueDateId)->setText(s.issueDate);
    for (int i = 0; i < 3; ++i) {
        Edit(kSignerNameIds[i])->setText(s.signers[static_cast<size_t>(i)].name);
        Edit(kSignerDateIds[i])->setText(s.signers[static_cast<size_t>(i)].date);
    }
    Check(kIssueBlockId)->setChecked(s.issueBlock == 1);
    Check(kSummaryPageId)->setChecked(s.summaryPage == 1);
    Check(kDepthScaleId)->setChecked(s.depthScale == 1);
    Check(kExpGainId)->setChecked(s.expGain == 1);
    Combo(kWaveRangeId)->setCurrentIndex(s.waveRange == ReportSettings::kWaveWhole ? 1 : 0);
    OnPerPageChange();
    currentPath_ = ctx_.currentPath;

    QStringList names = ctx_.treeNames;
    std::sort(names.begin(), names.end(), NameLess);
    const QString currentName = currentPath_.section(QLatin1Char('/'), -1);
    const QSignalBlocker block(list_);
    for (const QString& n : names) {
        auto* item = new QListWidgetItem(n, list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    for (int i = 0; i < list_->count(); ++i) {
        if (QString::compare(list_->item(i)->text(), currentName, Qt::CaseInsensitive) == 0) {
            list_->setCurrentRow(i);
            shownRow_ = i;
            currentName_->setText(list_->item(i)->text());
            break;
        }
    }
    Check(1021)->setChecked(true);
    // The print list stays as it was until OK replaces it: Cancel keeps a
    // report that was prepared before.
    fieldsEdited_ = false;
}

ReportSettingsDialog::~ReportSettingsDialog() = default;

void ReportSettingsDialog::Build() {
    const auto edit = [this](int id, bool readOnly = false) {
        auto* e = new QLineEdit(this);
        e->setReadOnly(readOnly);
        e->setObjectName(QString::number(id));
        edits_.insert(id, e);
        return e;
    };
    const auto combo = [this](int id, const QStringList& items = {}) {
        auto* c = new QComboBox(this);
        c->addItems(items);
        c->setObjectName(QString::number(id));
        combos_.insert(id, c);
        return c;
    };
    const auto check = [this](int id, const QString& text) {
        auto* c = new QCheckBox(text, this);
        c->setObjectName(QString::number(id));
        checks_.insert(id, c);
        return c;
    };
    const auto label = [this](const char16_t* text) {
        return new QLabel(QString::fromUtf16(text), this);
    };
    const auto withUnit = [this](QWidget* w, const char16_t* unit) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(w);
        row->addWidget(new QLabel(QString::fromUtf16(unit), this));
        return row;
    };

    auto* project = new QGroupBox(QStringLiteral("工程信息"), this);
    auto* pg = new QGridLayout(project);
    pg->addWidget(label(u"表头设置"), 0, 0);
    pg->addWidget(edit(1026), 0, 1, 1, 3);
    pg->addWidget(label(u"工程名称"), 1, 0);
    pg->addWidget(edit(1045), 1, 1, 1, 3);
    pg->addWidget(label(u"项目名称"), 2, 0);
    pg->addWidget(edit(1015), 2, 1);
    pg->addWidget(label(u"文件编号"), 2, 2);
    pg->addWidget(edit(1019), 2, 3);
    pg->addWidget(label(u"锚杆类型"), 3, 0);
    pg->addWidget(combo(1020), 3, 1);
    pg->addWidget(label(u"仪器型号"), 3, 2);
    pg->addWidget(edit(1022, true), 3, 3);
    pg->addWidget(label(u"锚杆位置"), 4, 0);
    pg->addWidget(edit(1057), 4, 1);
    pg->addWidget(label(u"合同标段"), 4, 2);
    pg->addWidget(edit(1058), 4, 3);
    pg->addWidget(label(u"安装日期"), 5, 0);
    pg->addWidget(edit(1036), 5, 1);
    pg->addWidget(label(u"检测日期"), 5, 2);
    pg->addWidget(edit(1017), 5, 3);
    pg->addWidget(label(u"施工单位"), 6, 0);
    pg->addWidget(edit(1056), 6, 1, 1, 3);
    pg->addWidget(label(u"检测单位"), 7, 0);
    pg->addWidget(edit(1023), 7, 1, 1, 3);
    pg->addWidget(label(u"隧道围岩等级"), 8, 0);
    pg->addWidget(combo(1028), 8, 1);

    auto* design = new QGroupBox(QStringLiteral("设计参数"), this);
    auto* dg = new QGridLayout(design);
    dg->addWidget(label(u"直径Φ"), 0, 0);
    dg->addLayout(withUnit(edit(1024), u"mm"), 0, 1);
    dg->addWidget(label(u"设计长度"), 0, 2);
    dg->addLayout(withUnit(edit(1012), u"m"), 0, 3);
    dg->addWidget(label(u"密实度"), 1, 0);
    dg->addWidget(combo(1048, {QStringLiteral("A >=90%"), QStringLiteral("B 90%~80%"),
                               QStringLiteral("C 80%~75%")}),
                  1, 1, 1, 3);

    auto* test = new QGroupBox(QStringLiteral("检测参数"), this);
    auto* tg = new QGridLayout(test);
    tg->addWidget(label(u"直径Φ"), 0, 0);
    tg->addLayout(withUnit(edit(1047), u"mm"), 0, 1);
    tg->addWidget(label(u"检测长度"), 0, 2);
    tg->addLayout(withUnit(edit(1018, true), u"m"), 0, 3);
    tg->addWidget(label(u"外露长度"), 1, 0);
    tg->addLayout(withUnit(edit(1010, true), u"m"), 1, 1);
    tg->addWidget(label(u"锚固长度"), 1, 2);
    tg->addLayout(withUnit(edit(1007, true), u"m"), 1, 3);
    tg->addWidget(label(u"锚固质量"), 2, 0);
    tg->addWidget(edit(1039, true), 2, 1);
    tg->addWidget(label(u"密实度"), 2, 2);
    tg->addWidget(edit(1027, true), 2, 3);
    tg->addWidget(label(u"检测依据"), 3, 0);
    tg->addWidget(combo(1025, {QStringLiteral("JGJ/T 182-2009"), QStringLiteral("DL/T 5424-2009")}),
                  3, 1, 1, 3);

    auto* print = new QGroupBox(QStringLiteral("打印选择"), this);
    auto* printLayout = new QVBoxLayout(print);
    auto* files = new QGroupBox(QStringLiteral("文件选择"), print);
    auto* fl = new QGridLayout(files);
    list_ = new QListWidget(files);
    list_->setObjectName(QStringLiteral("1011"));
    fl->addWidget(list_, 0, 0, 1, 3);
    fl->addWidget(check(1021, QStringLiteral("全  选")), 1, 0);
    fl->addWidget(label(u"当前文件"), 1, 1);
    currentName_ = new QLabel(files);
    currentName_->setObjectName(QStringLiteral("1013"));
    fl->addWidget(currentName_, 1, 2);
    printLayout->addWidget(files);

    auto* format = new QGroupBox(QStringLiteral("格式设置"), print);
    auto* ff = new QHBoxLayout(format);
    ff->addWidget(label(u"打印报告数"));
    ff->addWidget(combo(1051, {QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("6"),
                               QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12"),
                               QStringLiteral("14"), QStringLiteral("16")}));
    printLayout->addWidget(format);

    auto* options = new QGroupBox(QStringLiteral("打印信息选项"), print);
    auto* og = new QGridLayout(options);
    // The boxes' places: three columns, as the instrument software arranges them.
    const int order[13][3] = {{1031, 0, 0}, {1032, 0, 1}, {1033, 0, 2}, {1052, 1, 0}, {1059, 1, 1},
                              {1053, 1, 2}, {1034, 2, 0}, {1054, 2, 1}, {1055, 2, 2}, {1035, 3, 0},
                              {1060, 3, 1}, {1038, 3, 2}, {1037, 4, 0}};
    for (const auto& o : order) {
        const auto* it = std::find_if(std::begin(kOptions), std::end(kOptions),
                                      [&](const Option& op) { return op.id == o[0]; });
        og->addWidget(check(o[0], QString::fromUtf16(it->text)), o[1], o[2]);
    }
    printLayout->addWidget(options);

    auto* templ = new QGroupBox(QStringLiteral("报告模板设置"), print);
    auto* tl = new QHBoxLayout(templ);
    tl->addWidget(label(u"报告模板"));
    tl->addWidget(combo(1061, {QStringLiteral("模板一"), QStringLiteral("模板二")}));
    printLayout->addWidget(templ);

    // What a lab needs to issue the report; not written into the test files.
    auto* issue = new QGroupBox(QStringLiteral("报告签发"), this);
    auto* ig = new QGridLayout(issue);
    ig->addWidget(label(u"报告编号"), 0, 0);
    ig->addWidget(edit(kReportNumberId), 0, 1);
    ig->addWidget(label(u"签发日期"), 0, 2);
    ig->addWidget(edit(kIssueDateId), 0, 3);
    const char16_t* roles[3] = {u"检测", u"审核", u"批准"};
    for (int i = 0; i < 3; ++i) {
        ig->addWidget(label(roles[i]), 1 + i, 0);
        ig->addWidget(edit(kSignerNameIds[i]), 1 + i, 1);
        ig->addWidget(label(u"日期"), 1 + i, 2);
        ig->addWidget(edit(kSignerDateIds[i]), 1 + i, 3);
    }
    ig->addWidget(check(kIssueBlockId, QStringLiteral("页码及签发栏")), 0, 4);
    ig->addWidget(check(kSummaryPageId, QStringLiteral("汇总表")), 1, 4);
    ig->addWidget(check(kDepthScaleId, QStringLiteral("深度标尺")), 2, 4);
    auto* range = new QHBoxLayout;
    range->addWidget(label(u"波形范围"));
    range->addWidget(combo(kWaveRangeId, {QStringLiteral("锚杆段"), QStringLiteral("全程")}));
    ig->addLayout(range, 3, 4);
    ig->addWidget(check(kExpGainId, QStringLiteral("报告中使用指数放大")), 4, 4);

    auto* left = new QVBoxLayout;
    left->addWidget(project);
    left->addWidget(design);
    left->addWidget(test);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(print, 1);

    auto* single = new QPushButton(QStringLiteral("单个保存"), this);
    auto* batch = new QPushButton(QStringLiteral("批量保存"), this);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    ok->setDefault(true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(single);
    bottom->addWidget(batch);
    bottom->addWidget(check(1044, QStringLiteral("应用到后续文件")));
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(issue);
    layout->addLayout(bottom);

    for (const int id : kTextIds) {
        connect(Edit(id), &QLineEdit::textEdited, this, [this] { fieldsEdited_ = true; });
    }
    for (const int id : {1012, 1024, 1047}) {
        connect(Edit(id), &QLineEdit::textEdited, this, [this] { fieldsEdited_ = true; });
    }
    for (const int id : {1020, 1028}) {
        connect(Combo(id), &QComboBox::activated, this, [this] { fieldsEdited_ = true; });
    }

    connect(single, &QPushButton::clicked, this, &ReportSettingsDialog::OnSaveSingle);
    connect(batch, &QPushButton::clicked, this, &ReportSettingsDialog::OnSaveBatch);
    connect(ok, &QPushButton::clicked, this, &ReportSettingsDialog::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Check(1021), &QCheckBox::clicked, this, &ReportSettingsDialog::OnSelectAll);
    connect(list_, &QListWidget::currentRowChanged, this, &ReportSettingsDialog::OnFileSelChange);
    connect(Combo(1051), &QComboBox::currentIndexChanged, this,
            &ReportSettingsDialog::OnPerPageChange);
}

bool ReportSettingsDialog::ReadRecord(const QString& path) {
    // A failed read (a bad date stops half way) leaves the record, and
    // recordPath_, as they were.
    auto next = std::make_unique<TestFile>(*record_);
    if (!next->Read(path)) return false;
    record_ = std::move(next);
    recordPath_ = path;
    return true;
}

void ReportSettingsDialog::Show(int id, const QString& text) {
    QLineEdit* e = Edit(id);
    e->setText(text);
    e->setCursorPosition(0);  // a long text shows its start, not its end
}

void ReportSettingsDialog::FillFields(bool withRemembered) {
    const ProjectFields f = FillProjectFields(*record_, ctx_.settings, withRemembered);
    for (int i = 0; i < kInfoTexts; ++i) Show(kTextIds[i], f.texts[static_cast<size_t>(i)]);
    Show(1012, f.designLength);
    Show(1024, f.designDiameter);
    Show(1047, f.testDiameter);
    Combo(1048)->setCurrentIndex(ctx_.settings.designCompactness);
    if (ctx_.selectedChannel != -1) {
        const ResultFields r = FillResultFields(*record_, ctx_.selectedChannel);
        Show(1018, r.totalLength);
        Show(1010, r.exposedLength);
        Show(1007, r.anchorLength);
        Show(1039, r.qualityGrade);
        Show(1027, r.compactnessPct);
    }
    Combo(1020)->setCurrentIndex(f.boltType);
    Combo(1028)->setCurrentIndex(f.rockGrade);
    fieldsEdited_ = false;
}

bool ReportSettingsDialog::KeepTypedFields() {
    if (!fieldsEdited_) return true;
    const QString name = currentPath_.section(QLatin1Char('/'), -1);
    switch (ctx_.prompter.AskSave(this, QStringLiteral("%1 的工程信息已修改，是否保存？").arg(name),
                                  windowTitle())) {
        case Prompter::SaveChoice::Save:
            return OnSaveSingle();
        case Prompter::SaveChoice::Discard:
            fieldsEdited_ = false;
            return true;
        case Prompter::SaveChoice::Cancel:
            break;
    }
    return false;
}

void ReportSettingsDialog::keyPressEvent(QKeyEvent* event) {
    // Enter moves to the next field: it never closes the dialog over typed,
    // unsaved project information. On a button it presses the button.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !qobject_cast<QPushButton*>(focusWidget())) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

ProjectFields ReportSettingsDialog::ReadFields() const {
    ProjectFields f;
    for (int i = 0; i < kInfoTexts; ++i)
        f.texts[static_cast<size_t>(i)] = Edit(kTextIds[i])->text();
    f.boltType = Combo(1020)->currentIndex();
    f.rockGrade = Combo(1028)->currentIndex();
    f.designDiameter = Edit(1024)->text();
    f.designLength = Edit(1012)->text();
    f.testDiameter = Edit(1047)->text();
    return f;
}

QStringList ReportSettingsDialog::TickedNames() const {
    QStringList names;
    for (int i = 0; i < list_->count(); ++i) {
        if (list_->item(i)->checkState() == Qt::Checked) names << list_->item(i)->text();
    }
    return names;
}

void ReportSettingsDialog::OnSelectAll() {
    const Qt::CheckState state = Check(1021)->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < list_->count(); ++i) list_->item(i)->setCheckState(state);
}

void ReportSettingsDialog::OnFileSelChange() {
    if (!KeepTypedFields()) {
        // Back to the file whose typed fields are still on screen.
        const QSignalBlocker block(list_);
        list_->setCurrentRow(shownRow_);
        return;
    }
    for (const int id : kTextIds) Edit(id)->clear();
    shownRow_ = list_->currentRow();
    QListWidgetItem* item = list_->currentItem();
    const QString name = item ? item->text() : QStringLiteral("未知文件");
    currentName_->setText(name);
    currentPath_ = ctx_.currentFolder + QLatin1Char('/') + name;
    ReadRecord(currentPath_);
    FillFields(applyToFollowing_ == 1);
}

void ReportSettingsDialog::OnPerPageChange() {
    const bool several = Combo(1051)->currentIndex() != 0;
    for (const int id : kOptionIds) Check(id)->setEnabled(several);
}

bool ReportSettingsDialog::OnSaveSingle() {
    applyToFollowing_ = Check(1044)->isChecked() ? 1 : 0;
    // The block position is the shown file's: read it again after a batch.
    // A file that cannot be read gives none, and nothing is written to it.
    if (recordPath_ != currentPath_ && !ReadRecord(currentPath_)) {
        ctx_.prompter.Message(this, CannotCreateFileMessage(), kCaption, Prompter::Icon::Warning);
        return false;
    }
    const ProjectFields fields = ReadFields();
    QString reason;
    if (!WriteInfoBlock(currentPath_, record_->data.infoBlockPos, SingleSaveBlock(fields),
                        &reason)) {
        ctx_.prompter.Message(this, reason, kCaption, Prompter::Icon::Warning);
        return false;
    }
    fieldsEdited_ = false;
    if (applyToFollowing_ == 1) ctx_.settings.rememberedInfo = fields.texts;
    ctx_.prompter.Message(this, SavedMessage({}), kCaption, Prompter::Icon::Information);
    return true;
}

void ReportSettingsDialog::OnSaveBatch() {
    applyToFollowing_ = Check(1044)->isChecked() ? 1 : 0;
    const QStringList names = TickedNames();
    const QString shownName = currentPath_.section(QLatin1Char('/'), -1);
    // Many files change at once: say which fields go where, and ask.
    if (!names.isEmpty() &&
        !ctx_.prompter.Confirm(this, BatchQuestion(PlanBatch(ctx_.currentFolder, names, shownName)),
                               windowTitle()))
        return;
    const BatchResult r = SaveBatch(ctx_.currentFolder, names, ReadFields(), *record_, shownName);
    if (r.written.contains(shownName)) fieldsEdited_ = false;
    if (!r.written.isEmpty() || !r.unreadable.isEmpty() || r.stopped) {
        recordPath_.clear();  // the record now holds some file of the batch
    }
    if (r.stopped) {
        ctx_.prompter.Message(this, r.reason, kCaption, Prompter::Icon::Warning);
        return;
    }
    ctx_.prompter.Message(this, SavedMessage(r.unreadable), kCaption, Prompter::Icon::Information);
}

void ReportSettingsDialog::OnOK() {
    if (!KeepTypedFields()) return;
    ReportSettings& s = ctx_.settings;
    s.SetPrintList(ctx_.currentFolder, TickedNames());
    s.testsPerPage = PerPageFromIndex(Combo(1051)->currentIndex());
    s.standardIndex = Combo(1025)->currentIndex();
    for (const Option& o : kOptions) s.*o.member = Check(o.id)->isChecked() ? 1 : 0;
    s.reportTemplate = Combo(1061)->currentIndex();
    s.designCompactness = Combo(1048)->currentIndex();
    s.reportTitle = Edit(1026)->text();
    s.reportNumber = Edit(kReportNumberId)->text();
    s.issueDate = Edit(kIssueDateId)->text();
    for (int i = 0; i < 3; ++i) {
        s.signers[static_cast<size_t>(i)] = {Edit(kSignerNameIds[i])->text(),
                                             Edit(kSignerDateIds[i])->text()};
    }
    s.issueBlock = Check(kIssueBlockId)->isChecked() ? 1 : 0;
    s.summaryPage = Check(kSummaryPageId)->isChecked() ? 1 : 0;
    s.depthScale = Check(kDepthScaleId)->isChecked() ? 1 : 0;
    s.expGain = Check(kExpGainId)->isChecked() ? 1 : 0;
    s.waveRange = Combo(kWaveRangeId)->currentIndex() == 1 ? ReportSettings::kWaveWhole
                                                           : ReportSettings::kWaveBolt;
    accept();
}

}  // namespace ankora
