#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QListView>
#include <QtTest>
#include <functional>
#include <memory>

#include "data/flighttable.h"
#include "dialogs/flightlistdialog.h"
#include "dialogs/flightlistmodel.h"
#include "flights/flightdialogstate.h"
#include "support/fakeplatform.h"

// What the tests of the three flight dialogs share: a small network, the dialogs opened on it,
// and the flight list read back row by row.

namespace flightdialogs {

inline FlightRecord Flight(const QString& service, const QString& number, const QString& departure,
                           const QStringList& stops, const QString& arrival) {
    return FlightRecord{number, service, service + u'-' + number, departure, stops, arrival};
}

inline FSrvEntry Service(const QString& code, const QString& text, Rgb rgb) {
    FSrvEntry service;
    service.code = code;
    service.displayText = text;
    service.rgb = rgb;
    return service;
}

// Express: a round trip VMH-PRT-VMH. Regional: two one-way flights, one via NRK. Charter: no
// flights. Every airport is a destination.
struct Fixture {
    FakePlatform fake;
    FlightData data{
        FlightTable(std::vector<FlightRecord>{
            Flight("EX", "VM101", "VMH", {}, "PRT"), Flight("EX", "VM102", "PRT", {}, "VMH"),
            Flight("RG", "VM201", "VMH", {"NRK"}, "SEL"), Flight("RG", "VM202", "SEL", {}, "PRT")}),
        DestinationList(std::vector<DestinationName>{{"NRK", "Nordvik", "Nordvik"},
                                                     {"PRT", "Port Halden", "Halden"},
                                                     {"SEL", "Selbrook", "Selbrook"},
                                                     {"VMH", "Velmora Central", "Velmora"}})};
    std::vector<FSrvEntry> services{Service("EX", "12 - Express", {255, 0, 0}),
                                    Service("RG", "7 - Regional", {0, 128, 0}),
                                    Service("CH", "30 - Charter", {0, 0, 255})};
    FlightDialogState memory;
    DialogHost host;  // no settings file: the dialogs do not place themselves

    FlightDialogContext context() { return FlightDialogContext{data, services, memory}; }
    template <class Dialog>
    std::unique_ptr<Dialog> open() {
        return std::make_unique<Dialog>(host, context());
    }
    QStringList messages() const {
        QStringList texts;
        for (const Message& message : fake.messages) texts << message.text;
        return texts;
    }
};

template <class T>
T* Find(QWidget& dialog, const char* name) {
    T* control = dialog.findChild<T*>(QString::fromLatin1(name));
    if (!control) qFatal("no control %s", name);
    return control;
}

inline QListView* List(QWidget& dialog) { return Find<QListView>(dialog, "lstFlit"); }

inline QStringList Column(QWidget& dialog, int role) {
    QStringList texts;
    const QAbstractItemModel* model = List(dialog)->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, 0).data(role).toString();
    return texts;
}
inline QStringList Lines(QWidget& dialog) { return Column(dialog, Qt::DisplayRole); }
inline QStringList Keys(QWidget& dialog) { return Column(dialog, FlightListModel::KeyRole); }

inline void SelectRows(QWidget& dialog, std::initializer_list<int> rows) {
    QListView* list = List(dialog);
    for (int row : rows)
        list->selectionModel()->select(list->model()->index(row, 0), QItemSelectionModel::Select);
}

inline void Click(QWidget& dialog, const char* name) {
    Find<QAbstractButton>(dialog, name)->click();
}

// Whether the flight list and its three buttons are usable.
inline bool ListEnabled(QWidget& dialog) {
    return List(dialog)->isEnabled() && Find<QWidget>(dialog, "cmdSelAll")->isEnabled() &&
           Find<QWidget>(dialog, "cmdSelNone")->isEnabled() &&
           Find<QWidget>(dialog, "cmdDisp")->isEnabled();
}

using DialogFactory = std::function<std::unique_ptr<QDialog>(Fixture&)>;

// Shows the dialog as the active window, so that it has its keyboard focus.
inline bool ShowActive(QDialog& dialog) {
    dialog.show();
    dialog.activateWindow();
    return QTest::qWaitForWindowActive(&dialog);
}

// The named controls that Tab reaches, in Tab order from the one with the focus on.
inline QStringList TabOrder(QWidget& dialog) {
    QWidget* first = dialog.focusWidget();
    QStringList names{first->objectName()};
    for (QWidget* w = first->nextInFocusChain(); w != first; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty() &&
            !w->objectName().startsWith(QLatin1String("qt_")))
            names << w->objectName();
    }
    return names;
}

}  // namespace flightdialogs

Q_DECLARE_METATYPE(flightdialogs::DialogFactory)
