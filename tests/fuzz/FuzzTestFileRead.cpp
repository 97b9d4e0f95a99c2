// Fuzz target for the .mg reader. Built for libFuzzer with clang (make fuzz);
// otherwise built with a small main that replays the files named on the
// command line (directories are walked), which is how CI replays the corpus.
#include <QBuffer>
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "dsp/Filter.h"
#include "dsp/Spectrum.h"
#include "record/TestFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static ankora::TestFile file;  // reused, as the GUI reuses its record
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    if (!file.ReadDevice(buffer, static_cast<int64_t>(size))) return 0;
    // What opening the file does next must hold for any values read.
    auto& d = file.data;
    for (int ch = 0; ch < ankora::kChannels; ++ch) {
        ankora::ConditionSamples(d.rawSamples[ch].data(), d.filteredSamples[ch].data(),
                                 d.Channel(ch).filterHz, d.sampleCount, d.sampleIntervalUs);
        std::array<int16_t, 2048> display{};
        std::copy_n(d.filteredSamples[ch].begin(), 2048, display.begin());
        std::array<int32_t, 2048> phase{};
        ankora::SpectrumResult r;
        ankora::CalcSpectrum(display, phase, static_cast<float>(d.sampleIntervalUs), r,
                             d.sampleCount);
    }
    return 0;
}

#ifndef ANKORA_LIBFUZZER
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv) {
    int files = 0;
    for (int i = 1; i < argc; ++i) {
        QStringList paths;
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(arg).isDir()) {
            QDirIterator it(arg, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) paths << it.next();
        } else {
            paths << arg;
        }
        for (const QString& path : paths) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QByteArray bytes = f.readAll();
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                   static_cast<size_t>(bytes.size()));
            ++files;
        }
    }
    std::printf("replayed %d inputs\n", files);
    return files > 0 ? 0 : 1;
}
#endif
