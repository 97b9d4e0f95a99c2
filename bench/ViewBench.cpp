// A repaint of a 1920 x 360 channel view in each plot mode, through the same
// Render() the screen uses: in the time domain the trace is kept from the
// previous paint (a cursor or marker move); BM_FullRepaint draws it anew.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "app/AnkoraApp.h"
#include "app/MainWindow.h"
#include "dialogs/Prompter.h"
#include "mgsynth/SynthTest.h"
#include "session/CommandIds.h"
#include "wave/ChannelContainer.h"
#include "wave/ChannelPainter.h"
#include "wave/ChannelView.h"
#include "wave/WaveFont.h"

namespace {

struct Fixture {
    QTemporaryDir dir;
    ankora::QtPrompter prompter;
    std::unique_ptr<ankora::AnkoraApp> app;
    ankora::ChannelView* view = nullptr;

    Fixture() {
        app = std::make_unique<ankora::AnkoraApp>(prompter, dir.filePath(QStringLiteral("s.ini")),
                                                  dir.path());
        app->InitInstance({}, false);
        ankora::synth::SynthOptions o;
        o.withAnalysis = true;
        const QString path = dir.filePath(QStringLiteral("b.mg"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(ankora::synth::SynthesiseFile(o));
        f.close();
        app->Frame()->OpenDocument(path);
        view = app->Frame()->Container()->View(0);
        view->resize(1920, 360);
        view->Relayout(1920, 360);
    }
};

// Made on first use and destroyed in main while the application still exists:
// widgets must not outlive it.
std::unique_ptr<Fixture> g_fixture;

Fixture& Shared() {
    if (!g_fixture) g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

void BM_Repaint(benchmark::State& state) {
    Fixture& f = Shared();
    f.app->Frame()->OnCommand(static_cast<int>(state.range(0)));
    f.view->resize(1920, 360);
    for (auto _ : state) {
        f.view->Render();
        benchmark::DoNotOptimize(f.view->Composed().constBits());
    }
}
BENCHMARK(BM_Repaint)
    ->Arg(ankora::ID_VIEW_TIME)
    ->Arg(ankora::ID_VIEW_SPECTRUM)
    ->Arg(ankora::ID_VIEW_PHASE)
    ->Arg(ankora::ID_VIEW_ENERGY)
    ->ArgName("mode")
    ->Unit(benchmark::kMicrosecond);

// The same paint with nothing kept from the previous one: what a change of
// data, filter, zoom or size costs.
void BM_FullRepaint(benchmark::State& state) {
    Fixture& f = Shared();
    f.app->Frame()->OnCommand(static_cast<int>(state.range(0)));
    ankora::Session& s = f.app->Frame()->GetSession();
    s.SetViewSize(0, QSize(1920, 360));
    QImage base(1920, 360, QImage::Format_RGB32), composed(1920, 360, QImage::Format_RGB32);
    ankora::TraceBuffers buffers;
    const QFont font = ankora::WaveFont();
    for (auto _ : state) {
        ankora::PaintChannel(s, 0, base, composed, font, buffers);
        benchmark::DoNotOptimize(composed.constBits());
    }
}
BENCHMARK(BM_FullRepaint)
    ->Arg(ankora::ID_VIEW_TIME)
    ->ArgName("mode")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_fixture.reset();
    return 0;
}
