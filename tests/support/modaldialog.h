#pragma once

#include <functional>

class QDialog;

// Commands show their dialogs with exec(), which blocks the test until the dialog closes.
// WhenModalShown runs act on the next modal dialog as soon as it is shown; act closes it (a
// button click) or the test fails when no dialog came within a few seconds.
void WhenModalShown(std::function<void(QDialog&)> act);
