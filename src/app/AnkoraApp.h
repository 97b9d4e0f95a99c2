#pragma once

#include <QCoreApplication>
#include <QSettings>
#include <QStringList>
#include <memory>

namespace ankora {

class LaunchChannel;
class MainWindow;
class Prompter;
class RecentFileList;
class SingleInstance;

// Start-up: one running copy, the per-user settings, the main frame shown
// maximised, and the file named on the command line.
class AnkoraApp {
public:
    // settingsFile empty: the per-user settings store; lockFolder empty: the user's runtime folder.
    AnkoraApp(Prompter& prompter, const QString& settingsFile = QString(),
              const QString& lockFolder = QString());
    ~AnkoraApp();

    // False when another copy runs and the program must end: the file given
    // was handed over to it (HandedOver), or the user was told.
    bool InitInstance(const QStringList& arguments, bool show = true);
    bool HandedOver() const { return handedOver_; }

    MainWindow* Frame() const { return frame_.get(); }
    RecentFileList& Recent() { return *recent_; }
    QSettings& Settings() { return *settings_; }

    // The file to open at start: the first argument; for a folder, its first test file.
    static QString StartFile(const QStringList& arguments);

    // Qt's own dialogs (open, save, print, preview, the standard buttons) in
    // Chinese: the translations beside the program first, then Qt's. False
    // when none were found.
    static bool LoadChineseTranslations(QCoreApplication& app);

private:
    Prompter& prompter_;
    QString lockFolder_;
    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<LaunchChannel> channel_;
    bool handedOver_ = false;
    std::unique_ptr<RecentFileList> recent_;
    std::unique_ptr<MainWindow> frame_;
};

}  // namespace ankora
