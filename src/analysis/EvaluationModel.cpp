#include "analysis/EvaluationModel.h"

#include <QStringList>

#include "analysis/Grading.h"
#include "text/DisplayValue.h"
#include "text/NumberText.h"

namespace ankora {

namespace {
// The percentage is an edit box the user may type into: what no test can
// hold leaves it empty.
QString PercentBoxText(int32_t percent) {
    return PlausiblePercent(percent) ? PercentText(percent) : QString();
}
}  // namespace

void EvaluationModel::ShowResult(ChannelAnalysis& a, int32_t percent, float totalLength,
                                 float anchoredLength, float instrBoltLength) {
    const int32_t g = CompactnessGrade(percent);
    shown.gradeIndex = g;
    shown.percentText = PercentBoxText(percent);
    shown.anchorText = LengthText(anchoredLength);
    a.panelAnchorLength = anchoredLength;
    a.compactnessPct = percent;
    const int32_t quality = LengthCriterionHolds(instrBoltLength, totalLength) ? g : 3;
    shown.qualityIndex = quality;
    shown.sources.SetAll(ResultSource::Computed);
    a.qualityGrade = quality;
    a.compactnessGrade = quality;
}

void EvaluationModel::ShowHeld(const ChannelAnalysis& a, float anchoredLength,
                               const ResultSources& sources) {
    const auto inScale = [](int32_t g) { return g >= 0 && g <= 3 ? g : -1; };
    shown.gradeIndex = inScale(a.compactnessGrade);
    shown.qualityIndex = inScale(a.qualityGrade);
    shown.percentText = PercentBoxText(a.compactnessPct);
    shown.anchorText = LengthText(anchoredLength);
    shown.sources = sources;
}

void EvaluationModel::ShowStoredResult(ChannelAnalysis& a, float anchoredLength) {
    ShowHeld(a, anchoredLength, shown.sources);
    a.panelAnchorLength = anchoredLength;
}

void EvaluationModel::ClearResult() { shown = Shown{}; }

void EvaluationModel::PercentEdited(ChannelAnalysis* a, const QString& text) {
    shown.percentText = text;
    shown.sources.percent = ResultSource::Typed;
    if (a) a->compactnessPct = LeadingInt(text);
}

void EvaluationModel::GradePicked(ChannelAnalysis* a, int32_t index) {
    shown.gradeIndex = index;
    shown.sources.grade = ResultSource::Typed;
    if (a) a->compactnessGrade = index;
}

void EvaluationModel::QualityPicked(ChannelAnalysis* a, int32_t index) {
    shown.qualityIndex = index;
    shown.sources.quality = ResultSource::Typed;
    if (a) a->qualityGrade = index;
}

QString ResultSourcesText(const ResultSources& sources) {
    const struct {
        ResultSource source;
        const char16_t* name;
    } kinds[] = {{ResultSource::Computed, u"计算"},
                 {ResultSource::Typed, u"手动输入"},
                 {ResultSource::Saved, u"文件中保存"}};
    const struct {
        ResultSource ResultSources::*member;
        const char16_t* name;
    } fields[] = {{&ResultSources::percent, u"密实度%"},
                  {&ResultSources::grade, u"密实度等级"},
                  {&ResultSources::quality, u"质量等级"}};
    QStringList parts;
    for (const auto& k : kinds) {
        QStringList names;
        for (const auto& f : fields) {
            if (sources.*f.member == k.source) names << QString::fromUtf16(f.name);
        }
        if (!names.isEmpty())
            parts << QString::fromUtf16(k.name) + QStringLiteral("：") +
                         names.join(QStringLiteral("、"));
    }
    return parts.join(QStringLiteral("；"));
}

}  // namespace ankora
