#pragma once

#include <QString>
#include <vector>

#include "dialogs/placeddialog.h"
#include "network/routerows.h"

class QLabel;
class QLineEdit;
class QModelIndex;
class QSortFilterProxyModel;
class QTableView;
class RouteTableModel;

// The route table, a window beside the map (not modal): one row per flight the map shows,
// sortable by any column, narrowed by a filter text. Ctrl+C copies the selected rows as
// tab-separated text with a header; "Export CSV..." and a double click are the owner's to
// carry out.
class RouteTableWindow : public PlacedDialog {
    Q_OBJECT

  public:
    RouteTableWindow(const DialogHost& host, QWidget* parent);

    // The flights shown now; the sort order and the filter stay.
    void setRows(std::vector<RouteRow> rows);
    // The rows the filter lets through, in the order shown.
    std::vector<RouteRow> shownRows() const;
    // The selected rows, in the order shown.
    std::vector<RouteRow> selectedRows() const;
    // The selected rows to the clipboard, as tab-separated text with a header.
    void copySelection() const;

    QTableView& table() { return *tblRoutes_; }
    QLineEdit& filter() { return *txtFilter_; }

  signals:
    void flightActivated(const QString& flightKey);
    void exportRequested();

  private:
    std::vector<RouteRow> rowsAt(std::vector<int> proxyRows) const;
    void showCount();
    void sizeColumns();

    RouteTableModel* model_ = nullptr;
    QSortFilterProxyModel* proxy_ = nullptr;
    QLineEdit* txtFilter_ = nullptr;
    QTableView* tblRoutes_ = nullptr;
    QLabel* lblCount_ = nullptr;
    bool columnsSized_ = false;
};
