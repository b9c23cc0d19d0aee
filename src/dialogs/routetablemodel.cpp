/*
 * Serves a vector of route rows to Qt's views, read only. setRows swaps the whole vector inside a
 * model reset, and data then answers each cell by role: Shown gives the text or number to display,
 * SortKey the value to compare when sorting. SortKey falls back on Shown for the text columns, so
 * the two differ only where a distance is unknown.
 */
#include "dialogs/routetablemodel.h"

QString ServiceText(const RouteRow& row) {
    return row.serviceName.isEmpty()
               ? row.serviceCode
               : row.serviceCode + QStringLiteral(" \u2013 ") + row.serviceName;
}

namespace {

// An unknown distance becomes an invalid QVariant, which a view paints as an empty cell rather
// than as 0.
QVariant Distance(const std::optional<int>& value) { return value ? QVariant(*value) : QVariant(); }

QVariant Shown(const RouteRow& row, int column) {
    switch (column) {
        case RouteTableModel::Flight:
            return row.flight;
        case RouteTableModel::Service:
            return ServiceText(row);
        case RouteTableModel::From:
            return row.from;
        case RouteTableModel::To:
            return row.to;
        case RouteTableModel::Stopovers:
            return row.stopovers.join(u' ');
        case RouteTableModel::Legs:
            return row.legs;
        case RouteTableModel::Km:
            return Distance(row.km());
        case RouteTableModel::Nm:
            return Distance(row.nm());
    }
    return {};
}

// An unknown distance sorts before every known one.
QVariant SortKey(const RouteRow& row, int column) {
    switch (column) {
        case RouteTableModel::Legs:
            return row.legs;
        case RouteTableModel::Km:
            return row.km().value_or(-1);
        case RouteTableModel::Nm:
            return row.nm().value_or(-1);
        default:
            return Shown(row, column);
    }
}

}  // namespace

void RouteTableModel::setRows(std::vector<RouteRow> rows) {
    // The reset makes attached views and proxies drop their indexes and read the rows afresh; a
    // selection on the old rows is lost.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int RouteTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : int(rows_.size());
}

int RouteTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RouteTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const RouteRow& row = rows_[std::size_t(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return Shown(row, index.column());
        // The window caps the width of this column, so the tooltip carries the full list the cell
        // may cut off.
        case Qt::ToolTipRole:
            if (index.column() == Stopovers && !row.stopovers.isEmpty())
                return row.stopovers.join(u' ');
            return {};
        case kSortRole:
            return SortKey(row, index.column());
        case Qt::TextAlignmentRole:
            // Relies on the order of the enum: a text column added after Legs would be
            // right-aligned too.
            if (index.column() >= Legs) return int(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        default:
            return {};
    }
}

QVariant RouteTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // The titles stand in the order of the Column enum; a change in one needs the same change in
    // the other.
    static const char* const kTitles[ColumnCount] = {"Flight",    "Service", "From", "To",
                                                     "Stopovers", "Legs",    "km",   "nm"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(kTitles[section])
                                                 : QVariant();
}
