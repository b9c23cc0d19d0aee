#pragma once

#include <QWidget>

// frmSplash: a frameless window holding only the splash picture, centred on the screen.
class SplashWindow : public QWidget {
    Q_OBJECT

  public:
    explicit SplashWindow(QWidget* parent = nullptr);

    // Shows the window and paints it at once, before the slow start-up steps begin.
    void showAndPaint();
};
