/*
 * Shows five revision numbers from an ini file, each in a read-only box beside the name of its
 * data. The numbers are read once, while the dialog is built, and the longest of them sets the
 * width of the boxes. Keys, numbers and table rows are matched by index alone, so all three must
 * keep the same order and length.
 */
#include "dialogs/revisiondialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "dialogs/namedcontrols.h"
#include "settings/settings.h"

namespace {

// The object names of the box and its label, and the caption the label shows.
struct RevisionRow {
    const char* box;
    const char* label;
    const char* caption;
};

// In the order of keys::RevSLM::RevisionKeys.
constexpr RevisionRow kRows[] = {
    {"txtSLMAll", "lblSLMAll", "Revision number for all datas"},
    {"txtSchdMain", "lblSchdMain", "Schedule"},
    {"txtSchdFSrv", "lblSchdFSrv", "Flightservice"},
    {"txtStemAprt", "lblStemAprt", "Airport"},
    {"txtSLMData", "lblSLMData", "Skyloom"},
};

}  // namespace

// Reading can also write: the helper puts the default into the file for a missing key, so the file
// may change when the dialog opens.
std::array<QString, 5> ReadRevisionNumbers(const QString& revisionFile) {
    std::array<QString, 5> numbers;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        ReadIniValueWithDefault(revisionFile, keys::RevSLM::RevisionKeys[i], numbers[i]);
    return numbers;
}

RevisionDialog::RevisionDialog(const DialogHost& host, const QString& revisionFile, QWidget* parent)
    : PlacedDialog(host, keys::Windows::HelpRevision, parent) {
    setObjectName(QStringLiteral("frmHelpRev"));
    setWindowTitle(QStringLiteral("Revision number for datas"));

    auto* shp1 = new QFrame(this);
    shp1->setObjectName(QStringLiteral("shp1"));
    shp1->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(shp1);
    grid->setContentsMargins(14, 10, 14, 12);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(6);
    grid->addWidget(NamedLabel(shp1, QStringLiteral("lblRev"), QStringLiteral("Revision number:")),
                    0, 0);
    grid->addWidget(NamedLabel(shp1, QStringLiteral("lblData"), QStringLiteral("For data:")), 0, 1);

    const std::array<QString, 5> numbers = ReadRevisionNumbers(revisionFile);
    // Wide enough for the longest number, within reason.
    int widest = 0;
    for (const QString& number : numbers)
        widest = std::max(widest, fontMetrics().horizontalAdvance(number));
    // The 24 pixels leave room around the text. A widest number of 100 pixels gives 124 and is
    // raised to 150, 200 gives 224, and 500 gives 524 and is cut to 420.
    const int boxWidth = std::clamp(widest + 24, 150, 420);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        auto* box = new QLineEdit(numbers[i], shp1);
        box->setObjectName(QString::fromLatin1(kRows[i].box));
        // Shown, not edited: nothing the user types here would be kept.
        box->setReadOnly(true);
        // A number longer than its box then shows its beginning rather than its end.
        box->setCursorPosition(0);
        box->setMinimumWidth(boxWidth);
        // Grid row 0 holds the two headings, so number 0 goes into row 1.
        const int row = int(i) + 1;
        grid->addWidget(box, row, 0);
        grid->addWidget(NamedLabel(shp1, QString::fromLatin1(kRows[i].label),
                                   QString::fromLatin1(kRows[i].caption)),
                        row, 1);
    }

    QPushButton* cmdOK = NamedButton(this, QStringLiteral("cmdOK"), QStringLiteral("&Close"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    // Ties the dialog to the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(14, 14, 14, 12);
    layout->setSpacing(12);
    layout->addWidget(shp1);
    layout->addLayout(ButtonRow({cmdOK}));
    // Puts the focus on Close instead of leaving it to one of the read-only boxes.
    cmdOK->setFocus();
}
