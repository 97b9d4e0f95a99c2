#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace ankora {

// The evaluation panel without its widgets: the chosen method, the results
// stored per channel (what saving writes), and what the four result controls show.
class EvaluationModel {
public:
    enum Method : int32_t { kReflectedEnergy = 0, kLengthCalculation = 1, kCombined = 2 };

    // What the result controls show.
    struct Shown {
        QString anchorText;         // 1003
        QString percentText;        // 1005
        int32_t gradeIndex = -1;    // 1004, -1 no selection
        int32_t qualityIndex = -1;  // 1006
    };

    int32_t method = kReflectedEnergy;
    QString percentText;  // the percentage edit as last read
    std::array<int32_t, 3> compactnessPct{-1, -1, -1};
    std::array<int32_t, 3> qualityGrade{-1, -1, -1};
    std::array<int32_t, 3> compactnessGrade{-1, -1, -1};
    std::array<float, 3> anchorLength{};
    Shown shown;

    // Grades a computed percentage for channel ch, shows it and stores it.
    // instrBoltLength is the bolt length entered on the instrument.
    void ShowResult(int32_t percent, int ch, float totalLength, float anchoredLength,
                    float instrBoltLength);
    // Shows what is stored for ch, with the anchored length given.
    void ShowStoredResult(int ch, float anchoredLength);
    // Empties the controls; the stored values stay.
    void ClearResult();

    // Handlers on the current channel.
    void PercentEdited(int ch, const QString& text);  // the percentage edit lost the focus
    void GradePicked(int ch, int32_t index);
    void QualityPicked(int ch, int32_t index);

    // Results combo/edit enabled: only with the combined method.
    bool ResultsEditable() const { return method == kCombined; }
};

}  // namespace ankora
