// Report pages drawn to PDF and to pictures, and the Word export next to the
// cost of PNG-encoding the same page pictures alone.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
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
    if (!tests) tests = std::make_unique<Tests>(100);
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

// A Word document of 100 tests through the report-writing library beside the
// executables.
void BM_WordExport100(benchmark::State& state) {
    const int perPage = static_cast<int>(state.range(0));
    ankora::WordExportJob job;
    job.report = Shared().Job(perPage, 100);
    job.outputPath = Shared().dir.filePath(QStringLiteral("out.docx"));
    job.libraryPath = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../src"))
                          .filePath(QStringLiteral("WordLibrary"));
    for (auto _ : state) {
        const ankora::WordExportResult r = ankora::RunWordExport(job);
        if (r.libraryMissing) state.SkipWithError("WordLibrary not found");
        benchmark::DoNotOptimize(r.tests);
    }
}
BENCHMARK(BM_WordExport100)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);

// The page pictures of the same export, drawn and PNG-encoded, and nothing else.
void BM_PagePicturesPng100(benchmark::State& state) {
    const int perPage = static_cast<int>(state.range(0));
    const ankora::ReportBook book = ankora::BuildReportBook(Shared().Job(perPage, 100));
    const std::span<const ankora::TestReport> tests(book.tests);
    for (auto _ : state) {
        const int pictures = perPage == 1 ? 100 : (100 + perPage - 1) / perPage;
        for (int i = 0; i < pictures; ++i) {
            const QImage picture =
                perPage == 1
                    ? ankora::MakeSingleTestPicture(book.job, tests[static_cast<size_t>(i)])
                    : ankora::MakePagePicture(
                          book.job,
                          tests.subspan(static_cast<size_t>(i * perPage),
                                        static_cast<size_t>(std::min(perPage, 100 - i * perPage))));
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            QImageWriter(&buffer, "png").write(picture);
            benchmark::DoNotOptimize(buffer.size());
        }
    }
}
BENCHMARK(BM_PagePicturesPng100)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
