// Files in a temporary folder, one command run at a time, its JSON lines.
#pragma once

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QTemporaryDir>

#include "cli/Commands.h"
#include "common/TempFiles.h"
#include "mgsynth/SynthTest.h"

namespace ankora {

class CliFixture : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(test::WriteFile(path, bytes)) << path.toStdString();
        return path;
    }
    QString Synth(const QString& name, const synth::SynthOptions& o) {
        return Write(name, synth::SynthesiseFile(o));
    }
    static QByteArray Slurp(const QString& path) { return test::Slurp(path); }
    // Each run starts with empty output.
    int Run(const QStringList& args) {
        io = {};
        return cli::Run(args, io);
    }
    QList<QJsonObject> Lines() const {
        QList<QJsonObject> out;
        for (const QByteArray& line : io.out.split('\n')) {
            if (line.isEmpty()) continue;
            QJsonParseError err;
            const auto doc = QJsonDocument::fromJson(line, &err);
            EXPECT_EQ(err.error, QJsonParseError::NoError) << line.constData();
            out << doc.object();
        }
        return out;
    }
    QTemporaryDir dir;
    cli::Output io;
};

}  // namespace ankora
