#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "record/TestRecord.h"

namespace ankora {

// The report options, owned by the main frame for the program's life and
// never stored. The report settings dialog fills them; print, preview, the
// PDF export and the Word export read them.
struct ReportSettings {
    static constexpr int kBoltTypes = 6;
    static constexpr int kRockGrades = 6;

    std::array<QString, kBoltTypes> boltTypeNames{
        QStringLiteral("永久性锚杆"), QStringLiteral("全长粘结锚杆"), QStringLiteral("预应力锚杆"),
        QStringLiteral("摩擦型锚杆"), QStringLiteral("自钻式锚杆"),   QStringLiteral("中空锚杆")};
    std::array<QString, kRockGrades> rockGradeNames{QStringLiteral("一级"), QStringLiteral("二级"),
                                                    QStringLiteral("三级"), QStringLiteral("四级"),
                                                    QStringLiteral("五级"), QStringLiteral("六级")};
    QString instrumentModel = QStringLiteral("KX-7DB");

    // The tests to print: names in the order of the dialog's list, and the
    // folder they were listed from (opening a file elsewhere later does not
    // turn them into other bolts of the same names).
    QStringList printList;
    QString printFolder;
    int32_t printing = 0;
    int32_t printListReady = 0;
    std::array<QString, kInfoTexts> rememberedInfo{};

    int32_t testsPerPage = 8;  // 1, 4, 6, 8, 10, 12, 14 or 16
    int32_t standardIndex = 0;
    int32_t designCompactness = 0;  // 0 = A, 1 = B, 2 = C
    int32_t showWorksName = 1;
    int32_t showItemName = 1;
    int32_t showFileNumber = 1;
    int32_t showTestDate = 1;
    int32_t showInstallDate = 0;
    int32_t showBoltPosition = 0;
    int32_t showContractSection = 0;
    int32_t showConstructionUnit = 0;
    int32_t showBoltType = 0;
    int32_t showRockGrade = 0;
    int32_t showLengths = 1;
    int32_t showCompactness = 1;
    int32_t showDefects = 0;
    int32_t reportTemplate = 0;  // 0 = 模板一, 1 = 模板二

    // The issue of a report, as a testing lab sends it: typed in 打印设置 and
    // remembered per folder (ReportIssue.h), never written into test files.
    QString reportTitle;  // the report's title; empty: the first test's header title
    QString reportNumber;
    QString issueDate;
    struct Signer {
        QString name, date;
    };
    std::array<Signer, 3> signers{};  // 检测, 审核, 批准
    // Choices that change the instrument software's pages; the default is the
    // better document.
    int32_t issueBlock = 1;   // page numbers, report number, sign-off, titles on every page
    int32_t summaryPage = 1;  // 汇总表 after the tests, when there is more than one
    int32_t waveRange = 1;    // kWaveWhole: the whole record; kWaveBolt: the bolt, when placed
    int32_t depthScale = 1;   // metres from the head under the time axis
    static constexpr int32_t kWaveWhole = 0;
    static constexpr int32_t kWaveBolt = 1;
    // 报告中使用指数放大: the figure drawn with the views' 指数放大, when it is on.
    int32_t expGain = 0;
    float expGainPerMs = 0.0f;  // the views' factor when the job starts; 0: their 指数放大 is off

    // Empties the print list (after a real print, or when the dialog opens).
    void ClearPrintList();
    // Sets the print list and printListReady with it.
    void SetPrintList(const QString& folder, const QStringList& names);
    // The full path of a print list entry.
    QString PrintPath(int index) const;
};

// The list index of a tests-per-page count (1 -> 0, n -> n / 2 - 1) and back.
int PerPageIndex(int32_t testsPerPage);
int32_t PerPageFromIndex(int index);

}  // namespace ankora
