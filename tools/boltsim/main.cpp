// boltsim: writes .mg test files of simulated grouted bolts and prints the
// truth of each as one JSON line.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <limits>

#include "boltsim/GroutedBolt.h"

using namespace ankora::boltsim;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(
        QStringLiteral("Writes .mg files of simulated grouted bolts into a folder."));
    p.addHelpOption();
    const QList<QCommandLineOption> opts = {
        {QStringLiteral("out"), QStringLiteral("Output folder (created)."), QStringLiteral("dir")},
        {QStringLiteral("case"), QStringLiteral("sound, voids or short (sound)."),
         QStringLiteral("case")},
        {QStringLiteral("count"), QStringLiteral("Number of bolts (10)."), QStringLiteral("n")},
        {QStringLiteral("seed"), QStringLiteral("First seed (1)."), QStringLiteral("n")},
        {QStringLiteral("snr"), QStringLiteral("Signal-to-noise ratio in dB, or inf (20)."),
         QStringLiteral("db")},
    };
    p.addOptions(opts);
    p.process(app);
    const auto fail = [](const char* what) {
        std::fprintf(stderr, "boltsim: %s\n", what);
        return 1;
    };
    if (!p.isSet(QStringLiteral("out"))) return fail("--out is required");
    const QString name = p.value(QStringLiteral("case"));
    BoltCase kind = BoltCase::Sound;
    if (name == QStringLiteral("voids"))
        kind = BoltCase::Voids;
    else if (name == QStringLiteral("short"))
        kind = BoltCase::Short;
    else if (!name.isEmpty() && name != QStringLiteral("sound"))
        return fail("unknown --case");
    bool ok = true;
    const int count =
        p.isSet(QStringLiteral("count")) ? p.value(QStringLiteral("count")).toInt(&ok) : 10;
    if (!ok || count < 1) return fail("bad --count");
    const uint32_t seed =
        p.isSet(QStringLiteral("seed")) ? p.value(QStringLiteral("seed")).toUInt(&ok) : 1;
    if (!ok) return fail("bad --seed");
    const QString snrText = p.value(QStringLiteral("snr"));
    const double snr = snrText == QStringLiteral("inf")
                           ? std::numeric_limits<double>::infinity()
                           : (snrText.isEmpty() ? 20.0 : snrText.toDouble(&ok));
    if (!ok) return fail("bad --snr");

    QDir dir(p.value(QStringLiteral("out")));
    if (!dir.mkpath(QStringLiteral("."))) return fail("cannot create the output folder");
    for (int i = 0; i < count; ++i) {
        const Bolt b = RandomBolt(kind, seed + static_cast<uint32_t>(i));
        const QByteArray bytes = MgFile(b, Record(b, CleanChannels(b), snr, b.seed));
        const QString path = dir.filePath(QStringLiteral("%1-%2.mg")
                                              .arg(name.isEmpty() ? QStringLiteral("sound") : name)
                                              .arg(b.seed, 4, 10, QLatin1Char('0')));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            return fail("cannot write a file");
        std::printf(
            "{\"path\":\"%s\",\"totalLength\":%.4f,\"exposedLength\":%.4f,\"designLength\":%.3f,"
            "\"roundTripSamples\":%.2f,\"onsetSample\":%.2f,\"voids\":%zu}\n",
            qPrintable(path), b.TrueTotalM(), b.TrueExposedM(), b.designLengthM,
            RoundTripSamples(b), OnsetSample(b, 0), b.voids.size());
    }
    return 0;
}
