/*
 * Shows a given picture in a frameless window sized to it and centred on the primary screen, and
 * paints it without waiting for an event loop.
 */
#include "app/splashwindow.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

SplashWindow::SplashWindow(const QImage& picture, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Skyloom"));
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("imgSplash"));
    label->setPixmap(QPixmap::fromImage(picture));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    // The size has to be settled before the move below, which uses the window's own centre.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

qreal SplashWindow::pictureRatio() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

void SplashWindow::showAndPaint() {
    show();
    raise();
    // repaint draws now instead of queueing; processEvents then handles the window events already
    // pending.
    repaint();
    QGuiApplication::processEvents();
}
