#include "dialogs/searchcompleter.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QStyle>
#include <algorithm>

#include "network/networkmodel.h"

namespace {

// The row's place in the matches, which the completer's own model does not keep.
constexpr int kMatchRole = Qt::UserRole + 1;

}  // namespace

SearchCompleter::SearchCompleter(QLineEdit& field, const SearchIndex& index, SearchScope scope)
    : SearchCompleter(field, scope) {
    index_ = &index;
}

SearchCompleter::SearchCompleter(QLineEdit& field, const NetworkModel& network, SearchScope scope)
    : SearchCompleter(field, scope) {
    network_ = &network;
}

SearchCompleter::SearchCompleter(QLineEdit& field, SearchScope scope)
    : QObject(&field), field_(field), scope_(scope) {
    rows_ = new QStandardItemModel(this);
    completer_ = new QCompleter(rows_, this);
    // The index has done the matching: the list shows every row it gave.
    completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer_->setMaxVisibleItems(12);
    completer_->setWidget(&field_);
    connect(&field_, &QLineEdit::textEdited, this, &SearchCompleter::update);
    connect(&field_, &QLineEdit::returnPressed, this, &SearchCompleter::chooseBest);
    connect(completer_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            &SearchCompleter::choose);
}

void SearchCompleter::update(const QString& text) {
    chosenSinceEdit_ = false;
    matches_ = index().find(text, scope_);
    rows_->clear();
    for (std::size_t i = 0; i < matches_.size(); ++i) {
        auto* row = new QStandardItem(matches_[i].displayText);
        row->setData(int(i), kMatchRole);
        rows_->appendRow(row);
    }
    if (matches_.empty()) {
        completer_->popup()->hide();
        return;
    }
    completer_->setCompletionPrefix(QString());
    completer_->complete(popupRect());
}

const SearchIndex& SearchCompleter::index() const { return index_ ? *index_ : network_->search(); }

QRect SearchCompleter::popupRect() const {
    // Wide enough for the rows, which name what they are, not only as wide as the field;
    // one that would pass the window's right edge opens to the left.
    constexpr int kMaxWidthPixels = 620;
    const QAbstractItemView* list = completer_->popup();
    const int rowsWidth = list->sizeHintForColumn(0) + 2 * list->frameWidth() +
                          list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    const int width =
        std::clamp(rowsWidth, field_.width(), std::max(field_.width(), kMaxWidthPixels));
    const int right = field_.mapTo(field_.window(), QPoint(0, 0)).x() + width;
    const int left = right > field_.window()->width() ? field_.width() - width : 0;
    return QRect(left, 0, width, field_.height());
}

void SearchCompleter::choose(const QModelIndex& row) {
    const int i = row.data(kMatchRole).toInt();
    if (i < 0 || std::size_t(i) >= matches_.size()) return;
    const SearchMatch match = matches_[std::size_t(i)];
    completer_->popup()->hide();
    chosenSinceEdit_ = true;
    emit chosen(match);
}

void SearchCompleter::chooseBest() {
    // Enter on a row of the list has chosen it already, and reaches the field too.
    if (chosenSinceEdit_) return;
    // The text may have been set from code since the last keystroke.
    matches_ = index().find(field_.text(), scope_);
    completer_->popup()->hide();
    if (matches_.empty()) return;
    chosenSinceEdit_ = true;
    emit chosen(matches_.front());
}
