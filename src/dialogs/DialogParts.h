#pragma once

class QDialog;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ankora {

// An edit that takes digits only.
QLineEdit* DigitsEdit(QWidget* parent);
// The 确定/取消 row; ok receives the default button, 取消 rejects the dialog.
QHBoxLayout* OkCancel(QDialog* dialog, QPushButton*& ok);

}  // namespace ankora
