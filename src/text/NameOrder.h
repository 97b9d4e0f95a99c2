#pragma once

#include <QString>

namespace ankora {

// The order of test files wherever they are listed: by name ignoring case,
// names equal but for case in code-point order.
inline bool NameLess(const QString& a, const QString& b) {
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

}  // namespace ankora
