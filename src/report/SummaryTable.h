#pragma once

#include <QString>
#include <QStringList>
#include <span>

#include "report/TestReport.h"

namespace ankora {

// One row of the results table of many tests: the summary page of a report
// and `ankora-cli summary` both print these.
struct SummaryRow {
    int number = 0;  // 序号, from 1
    QString file;
    QString boltNumber, position;
    QString channel;  // "1".."3"
    QString designLength, totalLength, exposedLength, anchorLength;
    QString bodySpeed, systemSpeed;
    QString compactness, compactnessGrade, qualityGrade;
    QString verdict;  // 合格, 不合格, 未分析, 未评定, or 无法读取
    QString defects;
    QString state;  // empty for a whole file, else 文件不完整 (...) or the reason it cannot be read
};
SummaryRow MakeSummaryRow(const TestReport& test, int number);

// The counts under the table.
struct SummaryCounts {
    int tested = 0;  // every listed test
    int qualified = 0, notQualified = 0;
    int notAnalysed = 0;  // never analysed, without a grade, or unreadable
    // 合格 among the tests that have a verdict; empty without any.
    QString PassRateText() const;
    // "检测 n 根，合格 n 根，不合格 n 根，未分析 n 根，合格率 x%".
    QString Text() const;
};
SummaryCounts CountResults(std::span<const TestReport> tests);

}  // namespace ankora
