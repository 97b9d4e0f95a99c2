#include "analysis/ChannelAverage.h"

#include <QStringList>
#include <algorithm>

namespace ankora {

int ChannelMean::Included() const {
    return static_cast<int>(std::count(included.begin(), included.end(), true));
}

ChannelMean AverageChannels(const std::array<std::span<const int16_t>, 3>& samples,
                            const std::array<std::optional<int32_t>, 3>& heads, int preferred) {
    ChannelMean mean;
    for (size_t k = 0; k < 3; ++k) mean.included[k] = heads[k].has_value() && !samples[k].empty();
    if (preferred >= 0 && preferred < 3 && mean.included[static_cast<size_t>(preferred)]) {
        mean.reference = preferred;
    } else {
        const auto first = std::find(mean.included.begin(), mean.included.end(), true);
        if (first == mean.included.end()) return mean;
        mean.reference = static_cast<int>(first - mean.included.begin());
    }
    const auto ref = static_cast<size_t>(mean.reference);
    const int64_t refHead = *heads[ref];
    const auto n = static_cast<int64_t>(samples[ref].size());
    mean.values.assign(static_cast<size_t>(n), 0.0f);
    for (int64_t i = 0; i < n; ++i) {
        double sum = 0.0;
        int count = 0;
        for (size_t k = 0; k < 3; ++k) {
            if (!mean.included[k]) continue;
            const int64_t j = i + (*heads[k] - refHead);
            if (j < 0 || j >= static_cast<int64_t>(samples[k].size())) continue;
            sum += samples[k][static_cast<size_t>(j)];
            ++count;
        }
        if (count > 0) mean.values[static_cast<size_t>(i)] = static_cast<float>(sum / count);
    }
    return mean;
}

QString ChannelMeanLabel(const ChannelMean& mean) {
    if (mean.values.empty()) return QStringLiteral("通道平均：未找到桩顶，显示本通道波形");
    QStringList in, out;
    for (int k = 0; k < 3; ++k)
        (mean.included[static_cast<size_t>(k)] ? in : out) << QString::number(k + 1);
    QString text =
        QStringLiteral("通道平均：信号%1，按桩顶对齐").arg(in.join(QStringLiteral("、")));
    if (!out.isEmpty())
        text += QStringLiteral("；信号%1 未找到桩顶，未计入").arg(out.join(QStringLiteral("、")));
    return text;
}

}  // namespace ankora
