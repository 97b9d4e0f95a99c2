#include "report/ReportPdf.h"

#include <QIODevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include "record/SafeWrite.h"
#include "report/ResultTexts.h"

namespace ankora {

namespace {

// Passes every write on to the file and keeps the end of what went through,
// where the PDF's trailer is, and how much it was.
class TailDevice : public QIODevice {
public:
    explicit TailDevice(QIODevice* out) : out_(out) { open(QIODevice::WriteOnly); }
    const QByteArray& Tail() const { return tail_; }
    qint64 Written() const { return written_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        const qint64 n = out_->write(data, size);
        if (n <= 0) return n;
        written_ += n;
        tail_.append(data, static_cast<qsizetype>(n));
        if (tail_.size() > kKeep) tail_.remove(0, tail_.size() - kKeep);
        return n;
    }

private:
    static constexpr qsizetype kKeep = 4096;
    QIODevice* out_;
    QByteArray tail_;
    qint64 written_ = 0;
};

// A PDF text string: UTF-16BE with its byte-order mark, in hex.
QByteArray PdfText(const QString& text) {
    QByteArray out = "<FEFF";
    for (const QChar c : text) out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
    return out.toUpper() + '>';
}

// Qt's PDF writer sets no author or subject: a small incremental update gives
// the document information dictionary all of them. Empty when the trailer
// cannot be read (the file stays as Qt wrote it).
QByteArray InfoUpdate(const QByteArray& tail, qint64 written, const QString& title,
                      const QString& subject) {
    static const QRegularExpression size(QStringLiteral(R"(/Size\s+(\d+))"));
    static const QRegularExpression root(QStringLiteral(R"(/Root\s+(\d+\s+\d+)\s+R)"));
    static const QRegularExpression start(QStringLiteral(R"(startxref\s+(\d+))"));
    const QString text = QString::fromLatin1(tail);
    const auto last = [&](const QRegularExpression& re) {
        QString found;
        for (auto it = re.globalMatch(text); it.hasNext();) found = it.next().captured(1);
        return found;
    };
    const QString n = last(size), r = last(root), x = last(start);
    if (n.isEmpty() || r.isEmpty() || x.isEmpty()) return {};
    QByteArray out = "\n";
    const qint64 objectAt = written + out.size();
    out += n.toLatin1() + " 0 obj\n<<\n/Title " + PdfText(title) + "\n/Author " +
           PdfText(QStringLiteral("Ankora")) + "\n/Subject " + PdfText(subject) + "\n/Creator " +
           PdfText(QStringLiteral("Ankora")) + "\n>>\nendobj\n";
    const qint64 xrefAt = written + out.size();
    out += "xref\n" + n.toLatin1() + " 1\n" + QByteArray::number(objectAt).rightJustified(10, '0') +
           " 00000 n \n";
    out += "trailer\n<<\n/Size " + QByteArray::number(n.toLongLong() + 1) + "\n/Root " +
           r.toLatin1() + " R\n/Info " + n.toLatin1() + " 0 R\n/Prev " + x.toLatin1() +
           "\n>>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return out;
}

}  // namespace

bool PaintReportPages(QPagedPaintDevice& device, const ReportBook& book) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const int pages = book.PageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !device.newPage()) return false;
        DrawReportPage(painter, QSize(device.width(), device.height()), device.logicalDpiY(), page,
                       book);
    }
    return painter.end();
}

QString ReportSubject(const ReportBook& book) {
    const ReportSettings& s = book.job.settings;
    QString subject = QStringLiteral("锚杆检测报告");
    if (!s.reportNumber.isEmpty()) subject += QLatin1Char(' ') + s.reportNumber;
    return subject + QStringLiteral("（%1 根）").arg(book.tests.size());
}

QString WriteReportPdf(const ReportBook& book, const QString& path) {
    AtomicFile out(path);
    if (!out.Open()) return CannotCreateFileMessage();
    bool ok = false;
    TailDevice tail(out.Device());
    const QString title = book.Title();
    {
        QPdfWriter writer(&tail);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Portrait);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("Ankora"));
        writer.setTitle(title);
        ok = PaintReportPages(writer, book);
    }
    const QByteArray update = InfoUpdate(tail.Tail(), tail.Written(), title, ReportSubject(book));
    if (ok && !update.isEmpty()) ok = out.Write(update);
    if (!ok || !out.Commit()) {
        out.Cancel();
        return CannotCreateFileMessage();
    }
    return QString();
}

}  // namespace ankora
