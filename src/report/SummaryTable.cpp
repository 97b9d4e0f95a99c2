#include "report/SummaryTable.h"

#include "text/DisplayValue.h"

namespace ankora {

namespace {

QString Speed(int32_t v) { return v >= 0 ? QString::number(v) : NoValueText(); }

}  // namespace

SummaryRow MakeSummaryRow(const TestReport& t, int number) {
    SummaryRow r;
    r.number = number;
    r.file = t.name;
    if (!t.readable) {
        for (QString* v : {&r.boltNumber, &r.position, &r.channel, &r.designLength, &r.totalLength,
                           &r.exposedLength, &r.anchorLength, &r.bodySpeed, &r.systemSpeed,
                           &r.compactness, &r.compactnessGrade, &r.qualityGrade})
            *v = NoValueText();
        r.verdict = QStringLiteral("无法读取");
        r.state = t.unreadableReason;
        return r;
    }
    r.boltNumber = t.boltNumber;
    r.position = t.boltPosition;
    r.channel = QString::number(t.channel + 1);
    r.designLength = t.design[1];
    r.totalLength = t.test[1];
    r.exposedLength = t.test[2];
    r.anchorLength = t.test[3];
    r.bodySpeed = t.analysed ? Speed(t.numbers.bodySpeed) : NoValueText();
    r.systemSpeed = t.analysed ? Speed(t.numbers.systemSpeed) : NoValueText();
    r.compactness = t.test[4];
    r.compactnessGrade = t.compactnessGrade;
    r.qualityGrade = t.qualityGrade;
    r.verdict = VerdictText(t.verdict);
    r.defects = t.defectsCm;
    r.state = t.DamageText();
    return r;
}

QString SummaryCounts::PassRateText() const {
    const int judged = qualified + notQualified;
    if (judged == 0) return QString();
    return QString::asprintf("%.1f%%", 100.0 * qualified / judged);
}

QString SummaryCounts::Text() const {
    QString text = QStringLiteral("检测 %1 根，合格 %2 根，不合格 %3 根，未分析 %4 根")
                       .arg(tested)
                       .arg(qualified)
                       .arg(notQualified)
                       .arg(notAnalysed);
    const QString rate = PassRateText();
    text += QStringLiteral("，合格率 %1").arg(rate.isEmpty() ? NoValueText() : rate);
    return text;
}

SummaryCounts CountResults(std::span<const TestReport> tests) {
    SummaryCounts c;
    for (const TestReport& t : tests) {
        ++c.tested;
        if (t.readable && t.verdict == Verdict::Qualified) {
            ++c.qualified;
        } else if (t.readable && t.verdict == Verdict::NotQualified) {
            ++c.notQualified;
        } else {
            ++c.notAnalysed;
        }
    }
    return c;
}

}  // namespace ankora
