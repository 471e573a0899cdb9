/*
 * Turns a plain-text memo into a non-interactive, read-only display on the palette's button
 * background colour.
 */
#include "gui/platform/fixedtext.h"

#include <QPlainTextEdit>

void showAsFixedText(QPlainTextEdit *memo)
{
    memo->setReadOnly(true);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette pal = memo->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    memo->setPalette(pal);
}
