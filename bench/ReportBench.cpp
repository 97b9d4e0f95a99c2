// Report pages drawn to PDF and to pictures, and the Word export next to the
// cost of PNG-encoding the same page pictures alone.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QTemporaryDir>
#include <memory>

#include "mgsynth/SynthTest.h"
#include "report/ReportPainter.h"
#include "report/ReportPdf.h"
#include "word/ReportImages.h"
#include "word/WordExport.h"

namespace {

struct Tests {
    QTemporaryDir dir;
    QStringList names;
    explicit Tests(int count) {
        for (int i = 0; i < count; ++i) {
            ankora::synth::SynthOptions o;
            o.withAnalysis = true;
            o.withInfoBlock = i % 2 == 0;
            o.seed = static_cast<uint32_t>(i + 1);
            const QString name = QStringLiteral("R%1.mg").arg(i, 4, 10, QLatin1Char('0'));
            QFile f(dir.filePath(name));
            f.open(QIODevice::WriteOnly);
            f.write(ankora::synth::SynthesiseFile(o));
            names << name;
        }
    }
    ankora::ReportJob Job(int perPage, int count) const {
        ankora::ReportJob job;
        job.settings.testsPerPage = perPage;
        job.settings.SetPrintList(dir.path(), names.mid(0, count));
        return job;
    }
};

Tests& Shared() {
    static std::unique_ptr<Tests> tests;
    if (!tests) tests = std::make_unique<Tests>(200);
    return *tests;
}

// One page (16 tests, or one single-test page) written as a PDF at 600 dpi.
void BM_PagePdf(benchmark::State& state) {
    const int perPage = static_cast<int>(state.range(0));
    const ankora::ReportBook book = ankora::BuildReportBook(Shared().Job(perPage, perPage));
    const QString out = Shared().dir.filePath(QStringLiteral("page.pdf"));
    for (auto _ : state) benchmark::DoNotOptimize(ankora::WriteReportPdf(book, out));
}
BENCHMARK(BM_PagePdf)->Arg(16)->Arg(1)->Unit(benchmark::kMillisecond);

// The same page drawn into a picture at 150 dpi.
void BM_PageImage150(benchmark::State& state) {
    const int perPage = static_cast<int>(state.range(0));
    const ankora::ReportBook book = ankora::BuildReportBook(Shared().Job(perPage, perPage));
    const QSize size = QPageSize(QPageSize::A4).sizePixels(150);
    for (auto _ : state) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setDotsPerMeterX(5906);
        image.setDotsPerMeterY(5906);
        QPainter p(&image);
        ankora::DrawReportPage(p, size, 150, 0, book);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PageImage150)->Arg(16)->Arg(1)->Unit(benchmark::kMillisecond);

// A whole template-one Word export of N tests at one per page through the
// report-writing library beside the executables: reading, records, page
// pictures, their encoding and the package.
void BM_WordExport(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    ankora::WordExportJob job;
    job.report = Shared().Job(1, count);
    job.outputPath = Shared().dir.filePath(QStringLiteral("out.docx"));
    job.libraryPath = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../src"))
                          .filePath(QStringLiteral("WordLibrary"));
    for (auto _ : state) {
        const ankora::WordExportResult r = ankora::RunWordExport(job);
        if (!r.written) state.SkipWithError(r.failure.toUtf8().constData());
        benchmark::DoNotOptimize(r.tests);
    }
    state.counters["MB"] = static_cast<double>(QFileInfo(job.outputPath).size()) / 1e6;
}
BENCHMARK(BM_WordExport)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same page pictures drawn into images as the export draws them (the
// document numbers its pages), and nothing else: what the export cannot do
// without.
void BM_PagePicturesDrawOnly(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const ankora::ReportBook book = ankora::BuildReportBook(Shared().Job(1, count));
    const std::span<const ankora::TestReport> tests(book.tests);
    for (auto _ : state) {
        QImage picture;  // drawn on again, as the export does
        for (int i = 0; i < count; ++i) {
            picture = ankora::PagePicture(book.job, tests, i, 0, std::move(picture));
            benchmark::DoNotOptimize(picture.constBits());
        }
    }
}
BENCHMARK(BM_PagePicturesDrawOnly)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);

// A page picture PNG-encoded as the library stores it.
void BM_PagePicturePng(benchmark::State& state) {
    const ankora::ReportBook book = ankora::BuildReportBook(Shared().Job(1, 1));
    const QImage picture = ankora::PagePicture(book.job, book.tests, 0, 1);
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "png").write(picture);
        benchmark::DoNotOptimize(buffer.size());
    }
}
BENCHMARK(BM_PagePicturePng)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
