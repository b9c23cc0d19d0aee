/*
 * Polls from a timer, because exec() runs a nested event loop that still delivers timeouts while
 * the caller is blocked.
 */
#include "support/modaldialog.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTimer>
#include <QtTest>

void WhenModalShown(std::function<void(QDialog&)> act) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    const QDeadlineTimer deadline(5000);
    QObject::connect(poll, &QTimer::timeout, [poll, act, deadline] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        const bool shown = dialog && dialog->isVisible();
        if (!shown && !deadline.hasExpired()) return;
        // Stop before act runs, or an event loop inside act could deliver another timeout and call
        // it twice.
        poll->stop();
        poll->deleteLater();
        if (!shown) QFAIL("no modal dialog was shown");
        act(*dialog);
    });
    poll->start();
}
