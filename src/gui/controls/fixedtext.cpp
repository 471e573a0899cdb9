/*
 * Two helpers for a QPlainTextEdit that shows a fixed text: one makes it non-interactive, with its
 * colours left to Contrast::follow; the other gives it a fixed size that fits its whole text.
 */
#include "gui/controls/fixedtext.h"

#include "gui/services/contrast.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QtMath>

void showAsFixedText(QPlainTextEdit *memo)
{
    memo->setReadOnly(true);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setTextInteractionFlags(Qt::NoTextInteraction);
    Contrast::follow(memo, Contrast::onButtonFace);
}

void fitFixedText(QPlainTextEdit *memo, QSize least)
{
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QFontMetrics fm(memo->font());
    const QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
    int widest = 0;
    for (const QString &line : lines)
        widest = qMax(widest, fm.horizontalAdvance(line));
    // The document's margin on every side, the frame, and a pixel for the cursor column.
    const int margin = qCeil(memo->document()->documentMargin());
    const QMargins frame = memo->contentsMargins();
    const QSize text(widest + 2 * margin + frame.left() + frame.right() + 2,
                     int(lines.size()) * fm.lineSpacing() + 2 * margin + frame.top() + frame.bottom());
    // expandedTo takes the larger value of each dimension on its own, so least can raise the width
    // while the text sets the height.
    memo->setFixedSize(text.expandedTo(least));
}
