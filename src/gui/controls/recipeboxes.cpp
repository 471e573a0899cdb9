#include "gui/controls/recipeboxes.h"

#include "core/text/numbertext.h"
#include "gui/controls/numerickeyfilter.h"
#include "gui/services/contrast.h"

#include <QFontDatabase>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextDocument>
#include <QtMath>

namespace RecipeBoxes {

int widthFor(const QLineEdit *box, const QString &text)
{
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
    return box->fontMetrics().horizontalAdvance(text) + 2 * frame + 8;
}

void fitWidth(QLineEdit *box, const QString &longest)
{
    box->setFixedWidth(qMax(box->minimumWidth(), widthFor(box, longest)));
}

void setUpTotalBox(QLineEdit *total)
{
    // Red, darkened or lightened as far as the box's background needs, so it reads on a dark
    // (high-contrast) palette as on a light one; disabled, it greys as every disabled text.
    Contrast::follow(total, [](QPalette &palette) {
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, QPalette::Text,
                             Contrast::readable(Qt::red, palette.color(group, QPalette::Base)));
    });
    NumericKeyFilter::attach(total);
}

void setUpAmountBoxes(const QList<QLineEdit *> &amounts)
{
    for (QLineEdit *amount : amounts) {
        // Digits of one width, so the decimals of the amounts stand under each other.
        QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        if (amount->font().pointSizeF() > 0)
            digits.setPointSizeF(amount->font().pointSizeF());
        amount->setFont(digits);
        Contrast::follow(amount, Contrast::onButtonFace);
    }
}

void size(QLineEdit *total, const QList<QLineEdit *> &shares, const QList<QLineEdit *> &amounts,
          QPlainTextEdit *remark)
{
    const QString separator = NumberText::decimalSeparator();
    for (QLineEdit *amount : amounts)
        fitWidth(amount, QStringLiteral("-9999999") + separator + QStringLiteral("000"));
    for (QLineEdit *share : shares)
        fitWidth(share, QStringLiteral("99999") + separator + QStringLiteral("000"));
    fitWidth(total, QStringLiteral("-999999") + separator + QStringLiteral("999"));
    const int frame = remark->contentsMargins().top() + remark->contentsMargins().bottom();
    remark->setFixedHeight(qMax(60, 3 * remark->fontMetrics().lineSpacing() +
                                        2 * qCeil(remark->document()->documentMargin()) + frame));
}

} // namespace RecipeBoxes
