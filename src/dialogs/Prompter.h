#pragma once

#include <QString>
#include <functional>

class QAction;
class QDialog;
class QMenu;
class QPrinter;
class QPoint;
class QUrl;
class QWidget;

namespace ankora {

// The caption of the program's message boxes.
inline QString MessageCaption() { return QStringLiteral("KX-7DB"); }

// Every message box, file dialog, modal dialog and pop-up menu goes through
// here, so that tests can answer them without a modal loop.
class Prompter {
public:
    enum class Icon { None, Information, Warning, Critical };
    // The answers to a question about work that would be lost.
    enum class SaveChoice { Save, Discard, Cancel };

    virtual ~Prompter() = default;
    virtual void Message(QWidget* parent, const QString& text, const QString& caption,
                         Icon icon) = 0;
    // 保存 / 不保存 / 取消.
    virtual SaveChoice AskSave(QWidget* parent, const QString& text, const QString& caption) = 0;
    // 确定 / 取消 before something that cannot be taken back; true to go ahead.
    virtual bool Confirm(QWidget* parent, const QString& text, const QString& caption) = 0;
    // An existing file to open; empty when cancelled.
    virtual QString OpenFile(QWidget* parent, const QString& dir, const QString& filter) = 0;
    // A file to save to, proposing a name; empty when cancelled. A name typed
    // without an extension gets defaultSuffix. When the name chosen is taken
    // (a link included, even one that points nowhere) it asks before replacing
    // it, and "no" returns to the dialog.
    QString SaveFile(QWidget* parent, const QString& dir, const QString& proposedName,
                     const QString& filter, const QString& defaultSuffix = QStringLiteral("mg"),
                     const QString& title = QString());
    // Before a save replaces what is at path (a file or a link): true to replace.
    virtual bool ConfirmReplace(QWidget* parent, const QString& path) = 0;
    // The print dialog for printer; false when cancelled.
    virtual bool PrintSetup(QPrinter& printer, QWidget* parent) = 0;
    // The print preview of printer, whose pages paint draws; its own print
    // button prints through paint too.
    virtual void PrintPreview(QPrinter& printer, QWidget* parent,
                              const std::function<void(QPrinter*)>& paint) = 0;
    // Runs a modal dialog; returns its QDialog::DialogCode.
    virtual int Exec(QDialog& dialog) = 0;
    // Pops up a menu at a global position; returns the chosen action or null.
    virtual QAction* Popup(QMenu& menu, const QPoint& globalPos) = 0;
    // Opens a web address in the default browser; false when none could be started.
    virtual bool OpenUrl(const QUrl& url) = 0;

protected:
    // The save-file dialog alone, which asks nothing about names that are taken.
    virtual QString ChooseSaveFile(QWidget* parent, const QString& dir, const QString& proposedName,
                                   const QString& filter, const QString& defaultSuffix,
                                   const QString& title) = 0;
};

// The real thing: QMessageBox, QFileDialog, exec().
class QtPrompter : public Prompter {
public:
    void Message(QWidget* parent, const QString& text, const QString& caption, Icon icon) override;
    SaveChoice AskSave(QWidget* parent, const QString& text, const QString& caption) override;
    bool Confirm(QWidget* parent, const QString& text, const QString& caption) override;
    QString OpenFile(QWidget* parent, const QString& dir, const QString& filter) override;
    bool ConfirmReplace(QWidget* parent, const QString& path) override;
    bool PrintSetup(QPrinter& printer, QWidget* parent) override;
    void PrintPreview(QPrinter& printer, QWidget* parent,
                      const std::function<void(QPrinter*)>& paint) override;
    int Exec(QDialog& dialog) override;
    QAction* Popup(QMenu& menu, const QPoint& globalPos) override;
    bool OpenUrl(const QUrl& url) override;

protected:
    QString ChooseSaveFile(QWidget* parent, const QString& dir, const QString& proposedName,
                           const QString& filter, const QString& defaultSuffix,
                           const QString& title) override;
};

// The file filter of the open and save dialogs.
QString MgFileFilter();

}  // namespace ankora
