/*
 * Serves flight lines, flight keys and one common row size to a view, each under its own role. New
 * rows discard the old size, so a size has to be set after the rows it was measured for.
 */
#include "dialogs/flightlistmodel.h"

int FlightListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant FlightListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const FlightListRow& row = rows_[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole) return row.line;
    if (role == KeyRole) return row.key;
    if (role == Qt::SizeHintRole && rowSize_.isValid()) return rowSize_;
    return {};
}

void FlightListModel::setRows(std::vector<FlightListRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    rowSize_ = QSize();
    endResetModel();
}

void FlightListModel::setRowSize(const QSize& size) {
    // A reset, because views cache the uniform row size until the next layout.
    beginResetModel();
    rowSize_ = size;
    endResetModel();
}
