#pragma once

#include <QAbstractListModel>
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

    // Replaces every row (any selection on them is gone).
    void setRows(std::vector<FlightListRow> rows);
    void clear() { setRows({}); }
    const std::vector<FlightListRow>& rows() const { return rows_; }

  private:
    std::vector<FlightListRow> rows_;
};
