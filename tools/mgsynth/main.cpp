// mgsynth: writes a synthetic .mg test file of a rock bolt.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <cstdio>

#include "mgsynth/SynthTest.h"

using ankora::synth::Defect;
using ankora::synth::SynthOptions;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Writes a synthetic KX-7DB test file."));
    p.addHelpOption();
    const QList<QCommandLineOption> opts = {
        {{QStringLiteral("o"), QStringLiteral("output")},
         QStringLiteral("Output file."),
         QStringLiteral("file")},
        {QStringLiteral("length"), QStringLiteral("Total bolt length, m (3.0)."),
         QStringLiteral("m")},
        {QStringLiteral("exposed"), QStringLiteral("Exposed length, m (0.2)."),
         QStringLiteral("m")},
        {QStringLiteral("body-speed"), QStringLiteral("Bar wave speed, m/s (5000)."),
         QStringLiteral("v")},
        {QStringLiteral("system-speed"), QStringLiteral("Grouted wave speed, m/s (4000)."),
         QStringLiteral("v")},
        {QStringLiteral("interval"), QStringLiteral("Sampling interval, us (10)."),
         QStringLiteral("us")},
        {QStringLiteral("samples"), QStringLiteral("Sample count, at most 2048 (2048)."),
         QStringLiteral("n")},
        {QStringLiteral("grouting"), QStringLiteral("Grouting 0..1 (0.9)."), QStringLiteral("g")},
        {QStringLiteral("defect"),
         QStringLiteral("Defect at DEPTH:LENGTH metres past the free end; repeatable."),
         QStringLiteral("d:l")},
        {QStringLiteral("noise"), QStringLiteral("Noise, sample units (6)."), QStringLiteral("s")},
        {QStringLiteral("seed"), QStringLiteral("Random seed (1)."), QStringLiteral("n")},
        {QStringLiteral("date"), QStringLiteral("Test date YYYY-MM-DD (2026-11-20)."),
         QStringLiteral("date")},
        {QStringLiteral("project"), QStringLiteral("Project name (0001)."), QStringLiteral("text")},
        {QStringLiteral("number"), QStringLiteral("File number (0001)."), QStringLiteral("text")},
        {QStringLiteral("analysis"), QStringLiteral("Store an analysis with channel N current."),
         QStringLiteral("n")},
        {QStringLiteral("info"), QStringLiteral("Append a project-information block.")},
        {QStringLiteral("design-length"), QStringLiteral("Design length in the block, m."),
         QStringLiteral("m")},
    };
    p.addOptions(opts);
    p.process(app);

    auto fail = [](const char* what) {
        std::fprintf(stderr, "mgsynth: %s\n", what);
        return 1;
    };
    if (!p.isSet(QStringLiteral("output"))) return fail("--output is required");

    SynthOptions o;
    bool ok = true;
    auto num = [&](const char* name, auto& field) {
        const QString key = QString::fromLatin1(name);
        if (!p.isSet(key)) return;
        bool good = false;
        const double v = p.value(key).toDouble(&good);
        if (!good) ok = false;
        field = static_cast<std::remove_reference_t<decltype(field)>>(v);
    };
    num("length", o.totalLengthM);
    num("exposed", o.exposedLengthM);
    num("body-speed", o.bodySpeed);
    num("system-speed", o.systemSpeed);
    num("interval", o.intervalUs);
    num("samples", o.sampleCount);
    num("grouting", o.grouting);
    num("noise", o.noise);
    num("seed", o.seed);
    o.designLength = o.totalLengthM;
    num("design-length", o.designLength);
    if (p.isSet(QStringLiteral("analysis"))) {
        o.withAnalysis = true;
        num("analysis", o.analysisChannel);
    }
    o.withInfoBlock = p.isSet(QStringLiteral("info"));
    for (const QString& d : p.values(QStringLiteral("defect"))) {
        const QStringList parts = d.split(QLatin1Char(':'));
        bool a = false, b = parts.size() == 2;
        Defect def;
        def.depthM = parts.value(0).toFloat(&a);
        if (b) def.lengthM = parts.value(1).toFloat(&b);
        if (!a || !b) ok = false;
        o.defects.push_back(def);
    }
    if (p.isSet(QStringLiteral("date"))) {
        const QDate date = QDate::fromString(p.value(QStringLiteral("date")), Qt::ISODate);
        if (!date.isValid()) return fail("--date needs YYYY-MM-DD");
        o.year = date.year();
        o.month = date.month();
        o.day = date.day();
    }
    if (p.isSet(QStringLiteral("project"))) o.projectName = p.value(QStringLiteral("project"));
    if (p.isSet(QStringLiteral("number"))) o.fileNumber = p.value(QStringLiteral("number"));
    if (!ok) return fail("a numeric option has a value that is not a number");
    if (o.sampleCount < 1 || o.sampleCount > 2048) return fail("--samples must be 1..2048");

    QFile out(p.value(QStringLiteral("output")));
    const QByteArray bytes = ankora::synth::SynthesiseFile(o);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size()) {
        return fail("cannot write the output file");
    }
    return 0;
}
