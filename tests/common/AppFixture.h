#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/AnkoraApp.h"
#include "app/MainWindow.h"
#include "common/FakePrompter.h"
#include "common/TempFiles.h"
#include "mgsynth/SynthTest.h"
#include "wave/ChannelContainer.h"
#include "wave/ChannelView.h"

namespace ankora::test {

// A started application with its main window at a known size, settings and
// lock in a temporary folder, and a fake in place of every modal window.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        app = std::make_unique<AnkoraApp>(prompter, dir.filePath(QStringLiteral("settings.ini")),
                                          dir.path());
        ASSERT_TRUE(app->InitInstance({}, false));
        frame = app->Frame();
        frame->resize(1400, 900);
        frame->show();
        Settle();
    }
    void TearDown() override {
        if (frame) frame->close();
        app.reset();
    }

    static void Settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }

    QString Synth(const QString& name, const synth::SynthOptions& o) {
        return Write(name, synth::SynthesiseFile(o));
    }
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(WriteFile(path, bytes)) << path.toStdString();
        return path;
    }

    ChannelContainer* Draw() const { return frame->Container(); }
    Session& S() const { return frame->GetSession(); }
    ChannelView* View(int ch) const { return frame->Container()->View(ch); }
    ChannelState& State(int ch) const { return View(ch)->State(); }
    QImage Rendered(int ch) const {
        View(ch)->Render();
        return View(ch)->Composed();
    }
    // Opens through File > Open with the fake answering the dialog.
    void OpenWithDialog(const QString& path) {
        prompter.openAnswers.push_back(path);
        frame->OnCommand(ID_FILE_OPEN);
        Settle();
    }

    QTemporaryDir dir;
    FakePrompter prompter;
    std::unique_ptr<AnkoraApp> app;
    MainWindow* frame = nullptr;
};

}  // namespace ankora::test
