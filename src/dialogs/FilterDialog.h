#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>

class QLineEdit;

namespace ankora {

class Prompter;

// 设置滤波: the low-pass setting of one channel view. On OK the value goes to
// the view that opened the dialog, through the send callback.
class FilterDialog : public QDialog {
    Q_OBJECT
public:
    FilterDialog(QWidget* parent, int32_t currentFilterHz, Prompter& prompter,
                 std::function<void(int32_t)> send);

    int32_t filterValue() const { return filterValue_; }
    QLineEdit* edit() const { return edit_; }

    void OnSpinDelta(int delta);  // +1 up, -1 down: +-50, not below 0
    void OnOK();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ReadValue();  // the edit into filterValue_; false when it is not an integer

    QLineEdit* edit_;
    int32_t filterValue_ = 0;
    Prompter& prompter_;
    std::function<void(int32_t)> send_;
};

}  // namespace ankora
