#pragma once

#include <QObject>
#include <optional>
#include <vector>

#include "network/searchindex.h"

class NetworkModel;
class QCompleter;
class QLineEdit;
class QModelIndex;
class QRect;
class QStandardItemModel;

// The completion list under a text field, filled from the search index as the user types:
// each row says what it is. Choosing a row, or Enter with the text as it stands, gives the
// match chosen (Enter: the best one).
class SearchCompleter : public QObject {
    Q_OBJECT

  public:
    // Neither the field nor the index is owned; both must outlive the completer.
    SearchCompleter(QLineEdit& field, const SearchIndex& index, SearchScope scope);
    // The index is taken from the model at the first keystroke: building it takes about 0.1 s,
    // which a field made with the main window must not add to the start.
    SearchCompleter(QLineEdit& field, const NetworkModel& network, SearchScope scope);

    // The matches of the text as it stands, best first.
    const std::vector<SearchMatch>& matches() const { return matches_; }
    QCompleter& completer() { return *completer_; }

  signals:
    void chosen(const SearchMatch& match);

  private:
    SearchCompleter(QLineEdit& field, SearchScope scope);
    void update(const QString& text);
    void choose(const QModelIndex& row);
    void chooseBest();
    // Where the list opens, in the field's coordinates.
    QRect popupRect() const;
    const SearchIndex& index() const;

    QLineEdit& field_;
    const SearchIndex* index_ = nullptr;
    const NetworkModel* network_ = nullptr;
    SearchScope scope_;
    QStandardItemModel* rows_ = nullptr;
    QCompleter* completer_ = nullptr;
    std::vector<SearchMatch> matches_;
    bool chosenSinceEdit_ = false;
};
