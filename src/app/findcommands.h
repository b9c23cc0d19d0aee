#pragma once

#include <QObject>

class FlightCommands;
class MainWindow;
class QLineEdit;
class QToolBar;
class SearchCompleter;
struct ProgramState;
struct SearchMatch;

// The find field at the right end of the tool strip (Ctrl+F): an airport chosen is shown up
// close and circled, a flight becomes the selected flights, a service is shown; the view is
// fitted to the flights.
class FindCommands : public QObject {
    Q_OBJECT

  public:
    // Makes the field; it finds nothing before load().
    FindCommands(MainWindow& window, QToolBar& strip, ProgramState& state, FlightCommands& flights);

    // Part of the main window's load: the completion list over the network model, which the
    // main window may be made before.
    void load();

    QLineEdit& field() { return *field_; }
    // Does what choosing the match in the list does.
    void choose(const SearchMatch& match);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void enableClearButton();
    void showAirport(const SearchMatch& match);
    void showFlight(const SearchMatch& match);
    void showService(const SearchMatch& match);

    MainWindow& window_;
    ProgramState& state_;
    FlightCommands& flights_;
    QLineEdit* field_ = nullptr;
    SearchCompleter* completer_ = nullptr;
};
