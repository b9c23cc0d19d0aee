#pragma once

#include <QPixmap>

#include "dialogs/placeddialog.h"

// "Qt 6.4.2 · SQLite 3.40.1": the libraries in use while the program runs.
QString LibraryVersionsText();

// frmHelpInfo: logo, title, version, the program's details, and OK.
class AboutDialog : public PlacedDialog {
    Q_OBJECT

  public:
    AboutDialog(const DialogHost& host, const QPixmap& logo, QWidget* parent = nullptr);
};
