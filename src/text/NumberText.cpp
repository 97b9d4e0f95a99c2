#include "text/NumberText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace ankora {

namespace {

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Length of the number at the start of text (after blanks, which skip is set
// to); 0 when there is none.
qsizetype NumberPrefix(QStringView text, qsizetype& skip) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t') ||
                               text[i] == QLatin1Char('\n') || text[i] == QLatin1Char('\r') ||
                               text[i] == QLatin1Char('\v') || text[i] == QLatin1Char('\f')))
        ++i;
    skip = i;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
    qsizetype digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-'))) ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) ++j;
            i = j;
        }
    }
    return i - skip;
}

double ToDouble(QStringView number) {
    std::string s = number.toLatin1().toStdString();
    if (!s.empty() && s[0] == '+') s.erase(0, 1);  // from_chars takes no plus sign
    double v = 0.0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || !std::isfinite(v)) return 0.0;
    return v;
}

}  // namespace

double LeadingDouble(QStringView text) {
    qsizetype skip = 0;
    const qsizetype n = NumberPrefix(text, skip);
    return n == 0 ? 0.0 : ToDouble(text.mid(skip, n));
}

int32_t LeadingInt(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int64_t v = 0;
    while (i < text.size() && IsDigit(text[i])) {
        v = v * 10 + (text[i].unicode() - u'0');
        if (v > INT32_MAX) v = INT32_MAX + int64_t{1};  // saturate: stays out of range below
        ++i;
    }
    v = negative ? -v : v;
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

bool ParseWholeDouble(QStringView text, double& value) {
    const QStringView t = text.trimmed();
    qsizetype skip = 0;
    const qsizetype n = NumberPrefix(t, skip);
    if (n == 0 || skip + n != t.size()) return false;
    value = ToDouble(t.mid(skip, n));
    return true;
}

bool ParseWholeInt(QStringView text, int32_t& value) {
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
    if (i == t.size()) return false;
    for (qsizetype j = i; j < t.size(); ++j) {
        if (!IsDigit(t[j])) return false;
    }
    if (t.size() - i > 10) return false;
    const int64_t v = std::stoll(t.toLatin1().toStdString());
    if (v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<int32_t>(v);
    return true;
}

}  // namespace ankora
