#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;

namespace ankora {

class Prompter;

// 重命名: asks for the new name of a test file (at most 10 characters, the
// extension .mg is added). OK runs the rename; a refusal is shown and the
// dialog stays open.
class RenameDialog : public QDialog {
    Q_OBJECT
public:
    // rename returns the reason of a failure, or an empty text when it worked.
    // current: the name the box starts with, selected (left empty when it is
    // longer than the box takes).
    RenameDialog(QWidget* parent, Prompter& prompter, std::function<QString(const QString&)> rename,
                 const QString& current = QString());

    QLineEdit* edit() const { return edit_; }
    void OnOK();

private:
    QLineEdit* edit_;
    Prompter& prompter_;
    std::function<QString(const QString&)> rename_;
};

}  // namespace ankora
