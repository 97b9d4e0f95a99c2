#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

class QPainter;

namespace ankora {

// The sentence parts of a report text, each ending after a comma, semicolon,
// enumeration comma or blank: lines break between them first.
QStringList BreakPieces(const QString& text);
// The pieces a part wider than a line breaks into: after its colon, then
// between Chinese characters; never inside a number with its unit (a run of
// Latin letters, digits and ".%/()+-" such as "2.100m"), a "—", nor one of the
// verdict words (评定合格, 评定不合格, 未分析, 未评定).
QStringList SplitPart(const QString& part);

// Lines of at most width, as measured, filled greedily with parts, then with
// pieces; only a piece wider than a line on its own is cut between characters.
QStringList WrapLines(const QString& text, int width,
                      const std::function<int(const QString&)>& measure);

// The text with line breaks inserted for the painter's font and its height:
// lines no wider than width less the width of "预留" (the reserve cells keep).
struct Wrapped {
    QString text;
    int height = 0;
};
Wrapped WrapText(QPainter& p, const QString& text, int width);

// Draws text inside box: in one line at the painter's font when it fits, else
// in a smaller font down to minScale of it, else wrapped at that size; clipped
// to box whatever happens. flags: Qt horizontal and vertical alignment.
// Returns the height the text took.
int FitText(QPainter& p, const QRect& box, const QString& text, int flags, double minScale = 0.6);

}  // namespace ankora
