#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include "dialogs/placeddialog.h"
#include "settings/dialogplacement.h"
#include "settings/settings.h"
#include "support/fakeplatform.h"

// The main window the dialogs of a DialogSetup are placed over: left 1500, top 3000, 12000
// wide and 9000 high (window units).
inline constexpr WindowGeometry kHostMainWindow{1500, 3000, 12000, 9000};

// What a dialog needs around it in a test: a folder for the settings file, the fake platform
// and the save options (all off unless the test sets them).
struct DialogSetup {
    QTemporaryDir dir;
    FakePlatform fake;
    SaveOptions options;

    QString iniFile() const { return dir.filePath(QStringLiteral("skyloom.ini")); }
    DialogHost host() const { return DialogHost{iniFile(), &options, kHostMainWindow}; }
};

// The named control of a dialog; the test ends when there is none.
template <class W>
W& Control(QWidget& dialog, const QString& name) {
    W* widget = dialog.findChild<W*>(name);
    if (!widget) qFatal("no control %s in %s", qPrintable(name), qPrintable(dialog.objectName()));
    return *widget;
}
