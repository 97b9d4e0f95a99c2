// The folder tree of a large folder against the least any listing costs:
// reading the analysed flag of each file with plain file calls.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "browser/FileTree.h"
#include "dialogs/Prompter.h"
#include "mgsynth/SynthTest.h"

namespace {

// One generated folder, made on first use and kept for every benchmark.
struct Folder {
    QTemporaryDir dir;
    QStringList paths;
    explicit Folder(int files) {
        ankora::synth::SynthOptions plain, analysed;
        analysed.withAnalysis = true;
        const QByteArray a = ankora::synth::SynthesiseFile(plain);
        const QByteArray b = ankora::synth::SynthesiseFile(analysed);
        for (int i = 0; i < files; ++i) {
            const QString path =
                dir.filePath(QStringLiteral("T%1.mg").arg(i, 5, 10, QLatin1Char('0')));
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(i % 3 ? a : b);
            paths << path;
        }
    }
};

Folder& Shared(int files) {
    static std::unique_ptr<Folder> folder;
    if (!folder || folder->paths.size() != files) folder = std::make_unique<Folder>(files);
    return *folder;
}

// What the tree shows when a file of another folder is opened.
void BM_FolderListing(benchmark::State& state) {
    Folder& folder = Shared(static_cast<int>(state.range(0)));
    ankora::QtPrompter prompter;
    for (auto _ : state) {
        ankora::FileTree view(nullptr, prompter);
        view.SetFolderAndPath(folder.dir.path(), folder.paths.first());
        benchmark::DoNotOptimize(view.Tree()->topLevelItemCount());
    }
}
BENCHMARK(BM_FolderListing)->Arg(10000)->Unit(benchmark::kMillisecond);

// The baseline: 136 bytes of each file read with plain file calls.
void BM_ReadHeaders(benchmark::State& state) {
    Folder& folder = Shared(static_cast<int>(state.range(0)));
    std::vector<QByteArray> names;
    for (const QString& p : folder.paths) names.push_back(QFile::encodeName(p));
    for (auto _ : state) {
        int analysed = 0;
        for (const QByteArray& name : names) {
            char head[136];
            if (std::FILE* f = std::fopen(name.constData(), "rb")) {
                if (std::fread(head, 1, sizeof head, f) == sizeof head) analysed += head[132] != 0;
                std::fclose(f);
            }
        }
        benchmark::DoNotOptimize(analysed);
    }
}
BENCHMARK(BM_ReadHeaders)->Arg(10000)->Unit(benchmark::kMillisecond);

// Opening another file of the folder shown: the tree only moves its selection.
void BM_OpenInSameFolder(benchmark::State& state) {
    Folder& folder = Shared(static_cast<int>(state.range(0)));
    ankora::QtPrompter prompter;
    ankora::FileTree view(nullptr, prompter);
    view.SetFolderAndPath(folder.dir.path(), folder.paths.first());
    int i = 0;
    for (auto _ : state) {
        view.SetFolderAndPath(folder.dir.path(), folder.paths[i++ % folder.paths.size()]);
        benchmark::DoNotOptimize(view.Tree()->currentItem());
    }
}
BENCHMARK(BM_OpenInSameFolder)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
