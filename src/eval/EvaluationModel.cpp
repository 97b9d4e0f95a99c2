#include "eval/EvaluationModel.h"

#include "eval/Grading.h"
#include "record/FileData.h"
#include "text/NumberText.h"

namespace ankora {

namespace {
bool ValidChannel(int ch) { return ch >= 0 && ch < 3; }
}  // namespace

void EvaluationModel::ShowResult(int32_t percent, int ch, float totalLength, float anchoredLength,
                                 float instrBoltLength) {
    const int32_t g = CompactnessGrade(percent);
    shown.gradeIndex = g;
    shown.percentText = QString::number(percent);
    shown.anchorText = QString::asprintf("%.3f", static_cast<double>(anchoredLength));
    if (!ValidChannel(ch)) return;
    const auto i = static_cast<size_t>(ch);
    anchorLength[i] = anchoredLength;
    compactnessPct[i] = percent;
    if (LengthCriterionHolds(instrBoltLength, totalLength)) {
        shown.qualityIndex = g;
        qualityGrade[i] = g;
        compactnessGrade[i] = g;
    } else {
        shown.qualityIndex = 3;
        qualityGrade[i] = 3;
        compactnessGrade[i] = 3;
    }
}

void EvaluationModel::ShowStoredResult(int ch, float anchoredLength) {
    if (!ValidChannel(ch)) return;
    const auto i = static_cast<size_t>(ch);
    const auto inScale = [](int32_t g) { return g >= 0 && g <= 3 ? g : -1; };
    shown.gradeIndex = inScale(compactnessGrade[i]);
    shown.qualityIndex = inScale(qualityGrade[i]);
    shown.percentText = QString::number(compactnessPct[i]);
    shown.anchorText = QString::asprintf("%.3f", static_cast<double>(anchoredLength));
    anchorLength[i] = anchoredLength;
}

void EvaluationModel::ClearResult() { shown = Shown{}; }

void EvaluationModel::PercentEdited(int ch, const QString& text) {
    shown.percentText = text;
    if (ValidChannel(ch)) compactnessPct[static_cast<size_t>(ch)] = LeadingInt(text);
}

void EvaluationModel::GradePicked(int ch, int32_t index) {
    shown.gradeIndex = index;
    if (ValidChannel(ch)) compactnessGrade[static_cast<size_t>(ch)] = index;
}

void EvaluationModel::QualityPicked(int ch, int32_t index) {
    shown.qualityIndex = index;
    if (ValidChannel(ch)) qualityGrade[static_cast<size_t>(ch)] = index;
}

}  // namespace ankora
