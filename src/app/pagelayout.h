#pragma once

#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

// A paper page for an export: its size and orientation. The map is fitted inside a margin.
struct PagePaper {
    QPageSize::PageSizeId size = QPageSize::A4;
    bool landscape = false;
    friend bool operator==(const PagePaper&, const PagePaper&) = default;
};

// "A4", "A3", "A2", "A1", "A0" or "Letter" (any letter case), optionally followed by
// ",landscape" or ",portrait". nullopt for anything else.
std::optional<PagePaper> ParseExportPage(const QString& text);

// The paper with its margin of 10 mm on every side.
QPageLayout PageLayoutOf(const PagePaper& paper);

// The page and the place of the map on it, in pixels of a 96-dpi screen.
struct PagePixels {
    QSizeF page;
    QRectF map;
};
PagePixels PagePixelsOf(const QPageLayout& layout);
