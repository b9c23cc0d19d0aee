#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>

// The program's own pictures, drawn in code so that no image file has to travel with it:
// the eight tool strip icons, the window icon and the splash picture.

enum class ToolIcon {
    ZoomIn,
    ZoomIn2,
    ZoomReset,
    ZoomOut2,
    ZoomOut,
    RandFlit,
    SeleFlit,
    SeleDest,
};

// Each size is painted when it is first shown.
QIcon MakeToolIcon(ToolIcon which);
// The window icon at every size a desktop may ask for; images, so that they can be painted
// on a worker while the main window is made.
QList<QImage> MakeWindowIconImages();
QIcon IconFromImages(const QList<QImage>& images);
// The window icon at any size, as an image: the desktop menu's icon files are drawn from it.
QImage MakeProgramIcon(int size);
// The splash picture at the given device pixel ratio (sharp on high-density screens). An image,
// so that it can be painted on a worker while the main window is made.
QImage MakeSplashPicture(qreal devicePixelRatio = 1.0);
// The splash picture's globe with a plane, side pixels square, for the about box.
QPixmap MakeLogoPicture(int side, qreal devicePixelRatio = 1.0);
