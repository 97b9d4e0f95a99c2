#pragma once

#include <QString>
#include <cstdint>

#include "analysis/ChannelState.h"
#include "record/ChannelAnalysis.h"

namespace ankora {

// The evaluation panel without its widgets: the chosen method and what the
// four result controls show. The results it grades and stores per channel are
// members of that channel's analysis (compactnessPct, the two grades and
// panelAnchorLength), which is what saving writes.
class EvaluationModel {
public:
    enum Method : int32_t { kReflectedEnergy = 0, kLengthCalculation = 1, kCombined = 2 };

    // What the result controls show.
    struct Shown {
        QString anchorText;         // 1003
        QString percentText;        // 1005
        int32_t gradeIndex = -1;    // 1004, -1 no selection
        int32_t qualityIndex = -1;  // 1006
        ResultSources sources;      // where the shown results came from
    };

    int32_t method = kReflectedEnergy;
    QString percentText;  // the percentage edit as last read
    Shown shown;

    // Grades a computed percentage for a channel, shows it and stores it.
    // instrBoltLength is the bolt length entered on the instrument.
    void ShowResult(ChannelAnalysis& a, int32_t percent, float totalLength, float anchoredLength,
                    float instrBoltLength);
    // Shows what is stored for a channel, with the anchored length given.
    void ShowStoredResult(ChannelAnalysis& a, float anchoredLength);
    // The same without storing the anchored length: the panel only shows.
    void ShowHeld(const ChannelAnalysis& a, float anchoredLength, const ResultSources& sources);
    // Empties the controls; the stored values stay.
    void ClearResult();

    // Handlers on the current channel (null when there is none).
    void PercentEdited(ChannelAnalysis* a, const QString& text);  // the edit lost the focus
    void GradePicked(ChannelAnalysis* a, int32_t index);
    void QualityPicked(ChannelAnalysis* a, int32_t index);

    // Results combo/edit enabled: only with the combined method.
    bool ResultsEditable() const { return method == kCombined; }
};

// Which shown results were typed, worked out or read from the file, as the
// panel says it ("计算：密实度%、密实度等级；手动输入：质量等级"); empty when
// nothing is shown.
QString ResultSourcesText(const ResultSources& sources);

}  // namespace ankora
