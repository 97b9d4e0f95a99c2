#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>

class QLineEdit;

namespace ankora {

// 设置幅值: the full-scale amplitude of one channel view.
class AmplitudeDialog : public QDialog {
    Q_OBJECT
public:
    AmplitudeDialog(QWidget* parent, int32_t amplitude, std::function<void(int32_t)> send);

    QLineEdit* edit() const { return edit_; }
    void OnOK();

private:
    QLineEdit* edit_;
    std::function<void(int32_t)> send_;
};

}  // namespace ankora
