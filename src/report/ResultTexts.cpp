#include "report/ResultTexts.h"

#include <cmath>

#include "report/ReportSettings.h"

namespace ankora {

namespace {

int32_t TruncF(float v) {
    if (!(v > -2147483649.0f && v < 2147483648.0f)) return INT32_MIN;
    return static_cast<int32_t>(v);
}

}  // namespace

bool IsQualified(int32_t boltType, int32_t qualityGrade) {
    if (boltType == 2) return qualityGrade == 0 || qualityGrade == 1;
    return qualityGrade != 3;
}

float DefectDistanceCm(const TestRecord& d, int c, int32_t p) {
    const ChannelAnalysis& a = d.Channel(c);
    // Integer halves, then single precision in the order the instrument computes.
    const auto half = [](int64_t v) { return static_cast<float>(v / 2); };
    const float ha = half(static_cast<int64_t>(a.freeEndPos) - a.headPos);
    const float hb = half(static_cast<int64_t>(p) - a.freeEndPos);
    const auto dt = static_cast<float>(d.sampleIntervalUs);
    const int32_t cm1 = TruncF(ha * dt / 1000000.0f * static_cast<float>(d.bodySpeed) * 100.0f);
    const int32_t cm2 = TruncF(hb * dt / 1000000.0f * static_cast<float>(d.systemSpeed) * 100.0f);
    const auto cm = static_cast<int64_t>(cm1) + cm2;
    return static_cast<float>(static_cast<double>(cm) / 100.0 + 0.001);
}

float DefectDistanceMm(const TestRecord& d, int c, int32_t p) {
    const ChannelAnalysis& a = d.Channel(c);
    // 32 bits overflow at 2048 samples x 6000 m/s x 175 us. The products are
    // formed in double: exact up to 2^53 (any real test), and no overflow for
    // any value a file may hold.
    const double p1 = (static_cast<double>(a.freeEndPos) - a.headPos) * d.bodySpeed *
                      static_cast<double>(d.sampleIntervalUs);
    const double p2 = (static_cast<double>(p) - a.freeEndPos) * d.systemSpeed *
                      static_cast<double>(d.sampleIntervalUs);
    const auto mm = [](double v) {
        const auto m = static_cast<float>(v / 2000000.0);
        return std::floor(static_cast<double>(m) * 1000.0);
    };
    return static_cast<float>((mm(p1) + mm(p2)) / 1000.0);
}

QString StandardName(int32_t i) {
    if (i == 0) return QStringLiteral("JGJ/T 182-2009");
    if (i == 1) return QStringLiteral("DL/T 5424-2009");
    return QString();
}

QString HeaderText(const ReportSettings& s, const QString& unit) {
    return QStringLiteral("检测设备:%1 检测依据:%2    检测单位:%3")
        .arg(s.instrumentModel, StandardName(s.standardIndex), unit);
}

int PageCount(int entries, int testsPerPage) {
    if (testsPerPage <= 0) return 0;
    return static_cast<int>(static_cast<float>(entries) / static_cast<float>(testsPerPage) + 0.99f);
}

PageFrame MakePageFrame(int horzres, int vertres) {
    PageFrame f;
    f.pl = horzres / 15;
    f.pt = vertres / 15;
    f.pr = horzres - f.pl;
    f.pb = vertres - f.pt;
    return f;
}

QRect CellRect(const PageFrame& f, int n, int k) { return CellRect(f, n, k, f.pt); }

QRect CellRect(const PageFrame& f, int n, int k, int first) {
    const int rh = (f.pb - first) / (n / 2);
    const int mid = f.pl + (f.pr - f.pl) / 2;
    const int r = (k - 1) / 2;
    const int top = first + r * rh;
    const int bottom = first + r * rh + rh - 50;
    const bool left = k % 2 == 1;
    const int l = left ? f.pl : mid + 25;
    const int right = left ? mid - 25 : f.pr;
    return QRect(QPoint(l, top), QPoint(right - 1, bottom - 1));
}

int BelowTitle(const PageFrame& f) { return f.pt + f.pb / 20; }

std::array<QString, 3> SignOffTexts(const ReportSettings& s) {
    const char16_t* roles[3] = {u"检测", u"审核", u"批准"};
    std::array<QString, 3> out;
    for (size_t i = 0; i < 3; ++i) {
        const ReportSettings::Signer& signer = s.signers[i];
        const QString date = signer.date.isEmpty() ? s.issueDate : signer.date;
        out[i] =
            QStringLiteral("%1：%2　日期：%3").arg(QString::fromUtf16(roles[i]), signer.name, date);
    }
    return out;
}

QString PageNumberText(int page, int pages) {
    return QStringLiteral("第 %1 页 共 %2 页").arg(page).arg(pages);
}

QRect SingleTestBodyRect(const PageFrame& f) {
    return QRect(QPoint(f.pl, f.pt + f.pb / 20), QPoint(f.pr - 1, f.pb - f.pb / 8 - 1));
}

double CellFontPoints(int n) {
    switch (n) {
        case 4:
            return 9.5;
        case 6:
            return 8.0;
        case 8:
            return 7.0;
        case 10:
            return 6.5;
        case 12:
            return 6.0;
        case 14:
            return 5.0;
        default:
            return 4.5;
    }
}

double HeaderFontPoints(int screenHeight) { return screenHeight <= 1050 ? 11.0 : 10.0; }
double TitleFontPoints(int screenHeight) { return screenHeight <= 1050 ? 20.0 : 25.0; }
double BodyFontPoints(int printerDpiY) { return printerDpiY > 360 ? 11.0 : 10.0; }

}  // namespace ankora
