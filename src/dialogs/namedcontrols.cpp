/*
 * Creates labels, check boxes and push buttons that get their object name as they are built, and
 * lines buttons up in a row. The parent passed in owns the control.
 */
#include "dialogs/namedcontrols.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

QLabel* NamedLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QCheckBox* NamedCheckBox(QWidget* parent, const QString& name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QPushButton* NamedButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Enter presses the default button, not the one that happens to have the focus.
    button->setAutoDefault(false);
    return button;
}

QBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons) {
    // The row has no parent yet; the layout it is added to takes ownership.
    auto* row = new QHBoxLayout;
    // The stretch takes the spare width on the left, which keeps the buttons at the right edge.
    row->addStretch(1);
    for (QPushButton* button : buttons) {
        button->setMinimumWidth(90);
        row->addWidget(button);
    }
    return row;
}
