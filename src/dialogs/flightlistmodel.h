#pragma once

#include <QAbstractListModel>
#include <QSize>
#include <vector>

#include "flights/flightlists.h"

// The flight list of the flight dialogs: row r shows a flight line and keeps that flight's
// key, so the lines and their keys can never get out of step.
class FlightListModel : public QAbstractListModel {
    Q_OBJECT

  public:
    // The flight key of a row, for data().
    static constexpr int KeyRole = Qt::UserRole;

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Replaces every row (any selection on them is gone); no row size is set.
    void setRows(std::vector<FlightListRow> rows);
    void clear() { setRows({}); }
    // The size every row reports, so that a view with uniform item sizes can take the widest
    // row's size instead of the first row's; an invalid size reports none.
    void setRowSize(const QSize& size);

  private:
    std::vector<FlightListRow> rows_;
    QSize rowSize_;
};
