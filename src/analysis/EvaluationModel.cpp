#include "analysis/EvaluationModel.h"

#include "analysis/Grading.h"
#include "text/NumberText.h"

namespace ankora {

void EvaluationModel::ShowResult(ChannelAnalysis& a, int32_t percent, float totalLength,
                                 float anchoredLength, float instrBoltLength) {
    const int32_t g = CompactnessGrade(percent);
    shown.gradeIndex = g;
    shown.percentText = QString::number(percent);
    shown.anchorText = QString::asprintf("%.3f", static_cast<double>(anchoredLength));
    a.panelAnchorLength = anchoredLength;
    a.compactnessPct = percent;
    const int32_t quality = LengthCriterionHolds(instrBoltLength, totalLength) ? g : 3;
    shown.qualityIndex = quality;
    a.qualityGrade = quality;
    a.compactnessGrade = quality;
}

void EvaluationModel::ShowStoredResult(ChannelAnalysis& a, float anchoredLength) {
    const auto inScale = [](int32_t g) { return g >= 0 && g <= 3 ? g : -1; };
    shown.gradeIndex = inScale(a.compactnessGrade);
    shown.qualityIndex = inScale(a.qualityGrade);
    shown.percentText = QString::number(a.compactnessPct);
    shown.anchorText = QString::asprintf("%.3f", static_cast<double>(anchoredLength));
    a.panelAnchorLength = anchoredLength;
}

void EvaluationModel::ClearResult() { shown = Shown{}; }

void EvaluationModel::PercentEdited(ChannelAnalysis* a, const QString& text) {
    shown.percentText = text;
    if (a) a->compactnessPct = LeadingInt(text);
}

void EvaluationModel::GradePicked(ChannelAnalysis* a, int32_t index) {
    shown.gradeIndex = index;
    if (a) a->compactnessGrade = index;
}

void EvaluationModel::QualityPicked(ChannelAnalysis* a, int32_t index) {
    shown.qualityIndex = index;
    if (a) a->qualityGrade = index;
}

}  // namespace ankora
