#pragma once

#include <QWidget>

// frmSplash: a frameless window holding only the splash picture, centred on the screen.
class SplashWindow : public QWidget {
    Q_OBJECT

  public:
    // picture: MakeSplashPicture at pictureRatio().
    explicit SplashWindow(const QImage& picture, QWidget* parent = nullptr);

    // The device pixel ratio to paint the picture at.
    static qreal pictureRatio();

    // Shows the window and paints it at once, before the slow start-up steps begin.
    void showAndPaint();
};
