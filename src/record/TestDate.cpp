#include "record/TestDate.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace ankora {

bool LocalMidnight(int32_t year, int32_t month, int32_t day, int64_t& seconds) {
    if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    const QDate date = QDate(year, month, 1).addDays(day - 1);
    const QDateTime midnight(date, QTime(0, 0), Qt::LocalTime);
    if (!midnight.isValid()) return false;
    seconds = midnight.toSecsSinceEpoch();
    return true;
}

QString FormatTestDate(int64_t seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime)
        .toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace ankora
