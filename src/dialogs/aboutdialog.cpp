/*
 * Builds the About window entirely in its constructor: logo, title and version at the top, a
 * framed block of details below, and an OK button. The details come from a constant table and
 * appear in its order, followed by a line with the library versions composed at run time. Widgets
 * are created first and then placed by nested layouts, the outermost of which fixes the window's
 * size.
 */
#include "dialogs/aboutdialog.h"

#include <sqlite3.h>

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtGlobal>

#include "dialogs/namedcontrols.h"

namespace {

struct DetailLabel {
    // The object name of the label, read as Latin-1.
    const char* name;
    const char* text;
    // Defaults to false, so only a row that starts a new group has to set it.
    bool gapBefore = false;
};

// The maker's details; the data sources are the ones the data tool builds the default data
// from, with the licences of their data.
constexpr DetailLabel kDetails[] = {
    {"lblInfoWhat",
     "Route map of Velmora Airways (VMA): the world map, all airports, the "
     "airline's destinations and flights."},
    {"lblInfoLicence",
     "\u00A9 The Skyloom developers. Free software under the GNU General Public License, "
     "version 3 or later (GPL-3.0-or-later), without any warranty."},
    {"lblInfoDataHead", "Data:", true},
    {"lblInfoDataMap", "Coastlines, rivers, boundaries: GSHHG 2.3.7 through GMT 6.4.0 (LGPL)"},
    {"lblInfoDataAprt", "Airports: OurAirports (ODbL 1.0, contents DbCL 1.0)"},
    {"lblInfoDataILS", "ILS equipment: FlightGear navigation data (GPL 2 or later)"},
    {"lblInfoDataVMA", "Velmora Airways network: fictional, generated for Skyloom"},
};

}  // namespace

// Both calls report the libraries loaded at run time, which can differ from the headers the
// program was built with.
QString LibraryVersionsText() {
    return QStringLiteral("Qt %1 \u00B7 SQLite %2")
        .arg(QString::fromLatin1(qVersion()), QString::fromLatin1(sqlite3_libversion()));
}

AboutDialog::AboutDialog(const DialogHost& host, const QPixmap& logo, QWidget* parent)
    : PlacedDialog(host, keys::Windows::HelpInfo, parent) {
    setObjectName(QStringLiteral("frmHelpInfo"));
    setWindowTitle(QStringLiteral("About"));

    QLabel* imgLogo = NamedLabel(this, QStringLiteral("imgLogo"), QString());
    imgLogo->setPixmap(logo);
    imgLogo->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    QLabel* lblTit = NamedLabel(this, QStringLiteral("lblTit"), QStringLiteral("Skyloom"));
    // Works on a copy, since a label's font changes only through setFont. Doubling keeps the title
    // in proportion to the user's font: 10 points become 20.
    QFont titleFont = lblTit->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 2.0);
    titleFont.setBold(true);
    lblTit->setFont(titleFont);
    // SKYLOOM_VERSION must be a macro that expands to a string literal, as QStringLiteral accepts
    // nothing else.
    QLabel* lblVers = NamedLabel(this, QStringLiteral("lblVers"),
                                 QStringLiteral("Version: ") + QStringLiteral(SKYLOOM_VERSION));

    auto* shpInfo = new QFrame(this);
    shpInfo->setObjectName(QStringLiteral("shpInfo"));
    shpInfo->setFrameShape(QFrame::StyledPanel);
    auto* details = new QVBoxLayout(shpInfo);
    details->setContentsMargins(12, 10, 12, 10);
    details->setSpacing(4);
    for (const DetailLabel& detail : kDetails) {
        QLabel* label =
            NamedLabel(shpInfo, QString::fromLatin1(detail.name), QString::fromUtf8(detail.text));
        // Lets long texts break within the frame's fixed width instead of widening the window.
        label->setWordWrap(true);
        // Added before the label because the layout places its items in the order they arrive.
        if (detail.gapBefore) details->addSpacing(6);
        details->addWidget(label);
    }
    details->addSpacing(6);
    details->addWidget(
        NamedLabel(shpInfo, QStringLiteral("lblInfoVersions"), LibraryVersionsText()));

    QPushButton* cmdOK = NamedButton(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    // Lets Enter close the dialog.
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(2);
    heading->addWidget(lblTit);
    heading->addWidget(lblVers);
    // Takes up the spare height beside a tall logo, so title and version stay together at the top.
    heading->addStretch(1);

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(imgLogo);
    // The stretch factor gives spare width to the heading and not to the logo.
    top->addLayout(heading, 1);

    auto* layout = new QVBoxLayout(this);
    // Ties the dialog to its layout's size hint, so the user cannot resize it and it grows with
    // its content.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(18, 16, 18, 14);
    layout->setSpacing(14);
    layout->addLayout(top);
    layout->addWidget(shpInfo);
    layout->addLayout(ButtonRow({cmdOK}));
    // Sets the width at which the details wrap. With side margins of 18 each, the window is at
    // least 516 wide.
    shpInfo->setFixedWidth(480);
}
