/*
 * Reads a paper name and orientation from text, makes a page layout with margins from them, and
 * converts that layout to 96-dpi pixels. The three functions are used in that order and share only
 * the values passed between them.
 */
#include "app/pagelayout.h"

#include <QStringList>
#include <algorithm>
#include <iterator>

namespace {

constexpr double kMarginMm = 10;
constexpr double kPixelsPerPoint = 96.0 / 72.0;

struct PaperName {
    const char* name;
    QPageSize::PageSizeId size;
};

constexpr PaperName kPapers[] = {
    {"A4", QPageSize::A4}, {"A3", QPageSize::A3}, {"A2", QPageSize::A2},
    {"A1", QPageSize::A1}, {"A0", QPageSize::A0}, {"Letter", QPageSize::Letter},
};

}  // namespace

std::optional<PagePaper> ParseExportPage(const QString& text) {
    const QStringList parts = text.split(u',');
    // Splitting gives at least one part, so parts[0] exists even for an empty text, which then
    // matches no paper. "A4,landscape,x" has three and is refused.
    if (parts.size() > 2) return std::nullopt;
    PagePaper paper;
    const QString name = parts[0].trimmed();
    const auto found = std::find_if(std::begin(kPapers), std::end(kPapers), [&](const auto& p) {
        return name.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0;
    });
    if (found == std::end(kPapers)) return std::nullopt;
    paper.size = found->size;
    if (parts.size() == 2) {
        const QString orientation = parts[1].trimmed().toLower();
        if (orientation != u"landscape" && orientation != u"portrait") return std::nullopt;
        paper.landscape = orientation == u"landscape";
    }
    return paper;
}

QPageLayout PageLayoutOf(const PagePaper& paper) {
    return QPageLayout(
        QPageSize(paper.size), paper.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
}

PagePixels PagePixelsOf(const QPageLayout& layout) {
    const QRectF page = layout.fullRect(QPageLayout::Point);
    const QRectF paint = layout.paintRect(QPageLayout::Point);
    // A4 portrait is 595 by 842 points, so the page is about 793.3 by 1122.7 pixels; the 10 mm
    // margin puts the map's corner at about 37.8.
    return PagePixels{page.size() * kPixelsPerPoint,
                      QRectF(paint.topLeft() * kPixelsPerPoint, paint.size() * kPixelsPerPoint)};
}
