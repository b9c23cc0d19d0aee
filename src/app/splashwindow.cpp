/*
 * Builds the splash window around its picture and paints it without waiting for the main event
 * loop, which does not run yet during start-up.
 */
#include "app/splashwindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "app/artwork.h"

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Skyloom"));
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgSplash"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    picture->setPixmap(MakeSplashPicture(screen ? screen->devicePixelRatio() : 1.0));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
    adjustSize();
    // Needs the size set by adjustSize: a 400 x 300 window on a 1920 x 1040 area goes to (760,
    // 370).
    if (screen) move(screen->availableGeometry().center() - rect().center());
}

void SplashWindow::showAndPaint() {
    show();
    raise();
    repaint();
    QGuiApplication::processEvents();
}
