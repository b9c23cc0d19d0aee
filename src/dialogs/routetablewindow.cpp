/*
 * Shows route rows in a table that can be sorted and filtered while the map stays in use. Rows go
 * from setRows into the source model, through a sorting and filtering proxy, to the view. A row
 * number that comes from the view is therefore a proxy row and is mapped back before it indexes
 * the model's vector. The count label does not follow the models by itself: showCount has to run
 * after a change of the filter or of the rows.
 */
#include "dialogs/routetablewindow.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "dialogs/namedcontrols.h"
#include "dialogs/routetablemodel.h"

RouteTableWindow::RouteTableWindow(const DialogHost& host, QWidget* parent)
    : PlacedDialog(host, keys::Windows::RouteTable, parent) {
    setObjectName(QStringLiteral("frmRouteTable"));
    setWindowTitle(QStringLiteral("Route table"));
    // It stays open beside the map, which follows the user's clicks meanwhile.
    setModal(false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    model_ = new RouteTableModel(this);
    proxy_ = new QSortFilterProxyModel(this);
    proxy_->setSourceModel(model_);
    // Sorting compares the sort role, not the cell text: 900 km comes before 1200 km, and a row
    // without a distance, keyed -1, comes first in ascending order.
    proxy_->setSortRole(RouteTableModel::kSortRole);
    // -1 makes the filter search all columns: a row stays when at least one of its cells contains
    // the text. The filter role is left at its default, the displayed text.
    proxy_->setFilterKeyColumn(-1);
    proxy_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    proxy_->setSortCaseSensitivity(Qt::CaseInsensitive);

    txtFilter_ = new QLineEdit(this);
    txtFilter_->setObjectName(QStringLiteral("txtFilter"));
    txtFilter_->setPlaceholderText(QStringLiteral("Filter"));
    txtFilter_->setClearButtonEnabled(true);
    connect(txtFilter_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The text is matched literally, so characters such as . or * have no special meaning.
        proxy_->setFilterFixedString(text);
        showCount();
    });

    tblRoutes_ = new QTableView(this);
    tblRoutes_->setObjectName(QStringLiteral("tblRoutes"));
    tblRoutes_->setModel(proxy_);
    tblRoutes_->setSortingEnabled(true);
    tblRoutes_->sortByColumn(RouteTableModel::Flight, Qt::AscendingOrder);
    tblRoutes_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblRoutes_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tblRoutes_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the buttons, as in any other window; arrows move in it.
    tblRoutes_->setTabKeyNavigation(false);
    tblRoutes_->verticalHeader()->hide();
    tblRoutes_->horizontalHeader()->setStretchLastSection(false);
    // The widths come from the first rows; the rest look alike.
    tblRoutes_->horizontalHeader()->setResizeContentsPrecision(200);
    tblRoutes_->setAlternatingRowColors(true);
    tblRoutes_->setWordWrap(false);
    tblRoutes_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    connect(tblRoutes_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // The index belongs to the proxy: with a sort or a filter in force, row 0 of the view may
        // be row 37 of the model.
        const int row = proxy_->mapToSource(index).row();
        emit flightActivated(model_->rows()[std::size_t(row)].flightKey);
    });

    auto* copy = new QAction(QStringLiteral("Copy"), tblRoutes_);
    copy->setShortcut(QKeySequence::Copy);
    // The shortcut acts only while the table or a child of it has the focus, which leaves Ctrl+C
    // in the filter field to the field.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    tblRoutes_->addAction(copy);
    connect(copy, &QAction::triggered, this, &RouteTableWindow::copySelection);

    lblCount_ = NamedLabel(this, QStringLiteral("lblCount"), QString());
    QPushButton* cmdExport =
        NamedButton(this, QStringLiteral("cmdExport"), QStringLiteral("&Export CSV..."));
    QPushButton* cmdClose = NamedButton(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    connect(cmdExport, &QPushButton::clicked, this, &RouteTableWindow::exportRequested);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    QLabel* lblFilter = NamedLabel(this, QStringLiteral("lblFilter"), QStringLiteral("&Filter:"));
    lblFilter->setBuddy(txtFilter_);
    top->addWidget(lblFilter);
    top->addWidget(txtFilter_, 1);
    top->addWidget(lblCount_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdExport);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tblRoutes_, 1);
    layout->addLayout(buttons);
    resize(900, 480);
    showCount();
}

void RouteTableWindow::setRows(std::vector<RouteRow> rows) {
    model_->setRows(std::move(rows));
    // Once, on the first rows: later the widths stay as they are (or as the user set them),
    // so that the columns do not jump while the table follows the map.
    if (!columnsSized_ && model_->rowCount() > 0) {
        sizeColumns();
        // An empty first call leaves the flag unset, so the sizing waits for rows that can be
        // measured.
        columnsSized_ = true;
    }
    showCount();
}

void RouteTableWindow::sizeColumns() {
    // A route of ten stopovers would push the numbers out of sight; its cell shows the start.
    constexpr int kStopoversMaxPixels = 200;
    // This has to run first: the cap and the minimum below correct its result and would be
    // overwritten by it.
    tblRoutes_->resizeColumnsToContents();
    if (tblRoutes_->columnWidth(RouteTableModel::Stopovers) > kStopoversMaxPixels)
        tblRoutes_->setColumnWidth(RouteTableModel::Stopovers, kStopoversMaxPixels);
    // The widths follow the rows measured; a sort may bring the longest distances up.
    const int numberWidth = fontMetrics().horizontalAdvance(QStringLiteral("888888")) + 16;
    // Widens only: with a number width of 58 pixels, a measured 45 becomes 58 and a measured 70
    // stays.
    for (int column : {RouteTableModel::Km, RouteTableModel::Nm})
        tblRoutes_->setColumnWidth(column, std::max(numberWidth, tblRoutes_->columnWidth(column)));
}

void RouteTableWindow::showCount() {
    lblCount_->setText(
        QStringLiteral("%1 of %2 flights").arg(proxy_->rowCount()).arg(model_->rowCount()));
}

// Takes proxy rows in any order and returns copies of their route rows in screen order: 5, 2 gives
// row 2, then row 5. The numbers must be valid for the proxy as it stands now, since the mapped
// row indexes the model's vector unchecked.
std::vector<RouteRow> RouteTableWindow::rowsAt(std::vector<int> proxyRows) const {
    std::sort(proxyRows.begin(), proxyRows.end());
    std::vector<RouteRow> rows;
    rows.reserve(proxyRows.size());
    for (int row : proxyRows) {
        const int source = proxy_->mapToSource(proxy_->index(row, 0)).row();
        rows.push_back(model_->rows()[std::size_t(source)]);
    }
    return rows;
}

// Passes the proxy rows 0 to count - 1 to rowsAt; a route the filter hides has no proxy row and so
// drops out.
std::vector<RouteRow> RouteTableWindow::shownRows() const {
    std::vector<int> all(std::size_t(proxy_->rowCount()));
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = int(i);
    return rowsAt(std::move(all));
}

std::vector<RouteRow> RouteTableWindow::selectedRows() const {
    std::vector<int> selected;
    // Qt lists a row here only when all its columns are selected, which the row-wise selection
    // behaviour sees to. The order follows the selection, not the screen, so rowsAt sorts it.
    for (const QModelIndex& index : tblRoutes_->selectionModel()->selectedRows())
        selected.push_back(index.row());
    return rowsAt(std::move(selected));
}

void RouteTableWindow::copySelection() const {
    const std::vector<RouteRow> rows = selectedRows();
    // With nothing selected the clipboard keeps what it held.
    if (rows.empty()) return;
    QGuiApplication::clipboard()->setText(RouteTableText(rows, RouteTextFormat::Tsv));
}
