#pragma once

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QUrl>
#include <deque>
#include <functional>
#include <vector>

#include "dialogs/Prompter.h"

namespace ankora::test {

// Answers message boxes, file dialogs, modal dialogs and menus from queues
// and records what was asked. An empty queue answers "cancel", so no test
// can hang on a modal window; only the question before replacing a file
// answers "yes" then, since a save answer stands for a name the user chose.
class FakePrompter : public Prompter {
public:
    struct Shown {
        QString text;
        QString caption;
        Icon icon;
    };
    struct MenuShown {
        QStringList texts;          // separators as "-"
        std::vector<bool> enabled;  // per entry of texts
    };

    std::vector<Shown> messages;
    std::deque<SaveChoice> saveChoices;  // 保存 / 不保存 / 取消
    std::deque<bool> confirmAnswers;     // 确定 / 取消
    std::vector<QString> questions;      // what AskSave and Confirm asked
    std::deque<QString> openAnswers;
    std::vector<QString> openDirs;  // where the open dialogs started
    std::deque<QString> saveAnswers;
    std::deque<bool> replaceAnswers;     // replace a taken name? empty: yes
    std::vector<QString> replaceAsked;   // the names it was asked about
    std::vector<QString> proposedNames;  // what the save dialogs proposed
    std::vector<QString> saveFilters;
    std::vector<QString> saveSuffixes;
    std::vector<QString> saveTitles;
    std::deque<QString> printAnswers;
    QString previewPrintTo;
    int printDialogs = 0;
    int previews = 0;
    int previewPages = 0;
    std::deque<std::function<int(QDialog&)>> dialogAnswers;
    std::vector<QString> dialogTitles;
    std::deque<int> menuChoices;  // command ids; 0 dismisses the menu
    std::vector<MenuShown> menus;
    std::vector<QUrl> urls;
    bool browserStarts = true;

    void Message(QWidget*, const QString& text, const QString& caption, Icon icon) override {
        messages.push_back({text, caption, icon});
    }
    SaveChoice AskSave(QWidget*, const QString& text, const QString&) override {
        questions.push_back(text);
        if (saveChoices.empty()) return SaveChoice::Cancel;
        const SaveChoice c = saveChoices.front();
        saveChoices.pop_front();
        return c;
    }
    bool Confirm(QWidget*, const QString& text, const QString&) override {
        questions.push_back(text);
        if (confirmAnswers.empty()) return false;
        const bool yes = confirmAnswers.front();
        confirmAnswers.pop_front();
        return yes;
    }
    QString OpenFile(QWidget*, const QString& dir, const QString&) override {
        openDirs.push_back(dir);
        return Pop(openAnswers);
    }
    bool ConfirmReplace(QWidget*, const QString& path) override {
        replaceAsked.push_back(path);
        if (replaceAnswers.empty()) return true;
        const bool yes = replaceAnswers.front();
        replaceAnswers.pop_front();
        return yes;
    }
    QString ChooseSaveFile(QWidget*, const QString&, const QString& proposed, const QString& filter,
                           const QString& suffix, const QString& title) override {
        proposedNames.push_back(proposed);
        saveTitles.push_back(title);
        saveFilters.push_back(filter);
        saveSuffixes.push_back(suffix);
        return Pop(saveAnswers);
    }
    // The print dialog: an empty queue cancels; an answer names the PDF file
    // the "printer" writes.
    bool PrintSetup(QPrinter& printer, QWidget*) override {
        ++printDialogs;
        const QString out = Pop(printAnswers);
        if (out.isEmpty()) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        return true;
    }
    // The preview renders its pages as the real one does; with previewPrintTo
    // set, its own print button is then pressed, printing to that PDF file.
    void PrintPreview(QPrinter& printer, QWidget*,
                      const std::function<void(QPrinter*)>& paint) override {
        ++previews;
        QPrintPreviewWidget preview(&printer);
        QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, paint);
        preview.updatePreview();
        previewPages = preview.pageCount();
        if (!previewPrintTo.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(previewPrintTo);
            preview.print();
        }
    }
    int Exec(QDialog& dialog) override {
        dialogTitles.push_back(dialog.windowTitle());
        if (dialogAnswers.empty()) return QDialog::Rejected;
        auto answer = std::move(dialogAnswers.front());
        dialogAnswers.pop_front();
        return answer(dialog);
    }
    QAction* Popup(QMenu& menu, const QPoint&) override {
        MenuShown shown;
        for (QAction* a : menu.actions()) {
            shown.texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
            shown.enabled.push_back(a->isEnabled());
        }
        menus.push_back(shown);
        if (menuChoices.empty()) return nullptr;
        const int id = menuChoices.front();
        menuChoices.pop_front();
        for (QAction* a : menu.actions()) {
            if (!a->isSeparator() && a->data().toInt() == id) return a;
        }
        return nullptr;
    }
    bool OpenUrl(const QUrl& url) override {
        urls.push_back(url);
        return browserStarts;
    }

    QString LastMessage() const { return messages.empty() ? QString() : messages.back().text; }

private:
    static QString Pop(std::deque<QString>& q) {
        if (q.empty()) return QString();
        QString s = q.front();
        q.pop_front();
        return s;
    }
};

}  // namespace ankora::test
