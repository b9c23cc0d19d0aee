#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "network/routerows.h"

// The route table's rows as a table model: flight, service, from, to, stopovers, legs, km
// and nm. The sort role holds numbers for the counts and distances, so that they sort by
// value.
class RouteTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    static constexpr int kSortRole = Qt::UserRole + 1;
    enum Column { Flight, Service, From, To, Stopovers, Legs, Km, Nm, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<RouteRow> rows);
    const std::vector<RouteRow>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    std::vector<RouteRow> rows_;
};

// "EUR – Transatlantic Europe", the code alone for an unknown service.
QString ServiceText(const RouteRow& row);
