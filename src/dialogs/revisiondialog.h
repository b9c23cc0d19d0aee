#pragma once

#include <array>

#include "dialogs/placeddialog.h"

// The revision numbers of the data in the revision file, in the order of keys::RevSLM: each
// key read with the default "Unknown", so a missing key is written into the file and shown
// as "Unknown"; a key that is there with an empty value gives "". When writing a missing key
// fails, the write-error message is shown and its entry stays empty.
std::array<QString, 5> ReadRevisionNumbers(const QString& revisionFile);

// frmHelpRev: the five revision numbers beside the data they belong to, and Close.
class RevisionDialog : public PlacedDialog {
    Q_OBJECT

  public:
    RevisionDialog(const DialogHost& host, const QString& revisionFile, QWidget* parent = nullptr);
};
