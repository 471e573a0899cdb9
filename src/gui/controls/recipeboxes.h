#pragma once

#include <QList>

class QLineEdit;
class QPlainTextEdit;

// The number boxes both recipe windows share: the total box, the amounts and the shares,
// sized for the longest text they show in the font in force (a right-aligned box narrower
// than its text hides the leading digits), never narrower than designed.
namespace RecipeBoxes {

// The width box needs to show text whole in its font, frame included.
int widthFor(const QLineEdit *box, const QString &text);

// At least as wide as longest needs in the box's font, never narrower than designed.
void fitWidth(QLineEdit *box, const QString &longest);

// Red text; typed characters go through the numeric key filter.
void setUpTotalBox(QLineEdit *total);

// Amounts on the button face, in a font whose digits are all one width: the program writes
// them, the user reads them down the column.
void setUpAmountBoxes(const QList<QLineEdit *> &amounts);

// Widths: the total for "-999999,999", shares for "99999,000", amounts for
// "-9999999,000" (the longest a total up to 999999 gives); the remark three lines high.
void size(QLineEdit *total, const QList<QLineEdit *> &shares, const QList<QLineEdit *> &amounts,
          QPlainTextEdit *remark);

} // namespace RecipeBoxes
