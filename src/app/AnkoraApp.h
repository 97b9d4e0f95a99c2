#pragma once

#include <QSettings>
#include <QStringList>
#include <memory>

namespace ankora {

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

    // False when another copy runs (after telling the user) and the program must end.
    bool InitInstance(const QStringList& arguments, bool show = true);

    MainWindow* Frame() const { return frame_.get(); }
    RecentFileList& Recent() { return *recent_; }
    QSettings& Settings() { return *settings_; }

    // The file to open at start: the first argument; for a folder, its first test file.
    static QString StartFile(const QStringList& arguments);

private:
    Prompter& prompter_;
    QString lockFolder_;
    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<RecentFileList> recent_;
    std::unique_ptr<MainWindow> frame_;
};

}  // namespace ankora
