#pragma once

#include <QString>
#include <initializer_list>

class QBoxLayout;
class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

// The controls of the settings and help dialogs carry their control names as object names,
// so that tests and the position rule find them by name.

QLabel* NamedLabel(QWidget* parent, const QString& name, const QString& text);
QCheckBox* NamedCheckBox(QWidget* parent, const QString& name, const QString& caption);
QPushButton* NamedButton(QWidget* parent, const QString& name, const QString& caption);

// The button row at the foot of a dialog: the buttons side by side, right-aligned.
QBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons);
