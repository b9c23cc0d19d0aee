#pragma once

#include <QWidget>
#include <vector>

#include "data/referencetables.h"

class QLabel;

// picMap, the live legend of the colour settings dialog: on the map background one row per
// map object and one per flight service, each a sample drawn as the map draws it and a name
// label in the object's colour. Laid out in window units and shown at the screen's dpi.
class ColorLegend : public QWidget {
    Q_OBJECT

  public:
    // objects: the colours of all objects (colour rows, then flight services); serviceTexts:
    // the services' display texts, one legend row each.
    ColorLegend(const std::vector<Rgb>& objects, const QStringList& serviceTexts,
                QWidget* parent = nullptr);

    // ShowObjectColor: the object's new colour on its samples and labels (for the background
    // and the zoom colour also on the zoom-box sample).
    void setObjectColor(int index, Rgb color);

    // Window units per pixel and back.
    double pixelsPerTwip() const;
    int toPixels(double twips) const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QLabel* addLabel(const QString& name, const QString& text, int left, int top);
    void recolourLabels(int index);

    std::vector<Rgb> objects_;
    // The labels showing object i: its name label, and for the airports the description.
    std::vector<std::vector<QLabel*>> labelsOf_;
};
