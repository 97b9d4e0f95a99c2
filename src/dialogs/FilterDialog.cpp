#include "dialogs/FilterDialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "dialogs/DialogParts.h"
#include "dialogs/Prompter.h"

namespace ankora {

FilterDialog::FilterDialog(QWidget* parent, int32_t currentFilterHz, Prompter& prompter,
                           std::function<void(int32_t)> send)
    : QDialog(parent), edit_(DigitsEdit(this)), prompter_(prompter), send_(std::move(send)) {
    setWindowTitle(QStringLiteral("设置滤波"));
    auto* up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) b->setFixedSize(18, 12);
    auto* spin = new QVBoxLayout;
    spin->setSpacing(0);
    spin->addWidget(up);
    spin->addWidget(down);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("滤波"), this));
    row->addWidget(edit_);
    row->addLayout(spin);
    QPushButton* ok = nullptr;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(OkCancel(this, ok));
    connect(ok, &QPushButton::clicked, this, &FilterDialog::OnOK);
    connect(up, &QToolButton::clicked, this, [this] { OnSpinDelta(+1); });
    connect(down, &QToolButton::clicked, this, [this] { OnSpinDelta(-1); });
    edit_->installEventFilter(this);  // the arrow keys step the value, as the up-down control does

    filterValue_ = currentFilterHz;
    edit_->setText(QString::number(filterValue_));
}

bool FilterDialog::ReadValue() {
    bool ok = false;
    const int v = edit_->text().trimmed().toInt(&ok);
    if (!ok) return false;
    filterValue_ = v;
    return true;
}

void FilterDialog::OnSpinDelta(int delta) {
    ReadValue();
    if (delta < 0) {
        filterValue_ -= 50;
        if (filterValue_ < 0) filterValue_ = 0;
    } else {
        if (filterValue_ <= INT32_MAX - 50) filterValue_ += 50;
    }
    edit_->setText(QString::number(filterValue_));
}

void FilterDialog::OnOK() {
    // A field that is not an integer is reported, and the last value read goes out.
    if (!ReadValue()) {
        prompter_.Message(this, QStringLiteral("请输入一个整数。"), windowTitle(),
                          Prompter::Icon::Warning);
    }
    if (send_) send_(filterValue_);
    accept();
}

bool FilterDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            OnSpinDelta(key == Qt::Key_Up ? +1 : -1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace ankora
