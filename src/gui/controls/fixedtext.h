#pragma once

#include <QSize>

class QPlainTextEdit;

// A memo that only shows a fixed text: read-only, no focus, on the button-face background,
// in the normal text colour (greyed text is hard to read at the bench).
void showAsFixedText(QPlainTextEdit *memo);

// Sizes the memo to hold its whole text, unwrapped and without scroll bars, and never
// smaller than least: the layout around it then makes room for a longer translation or a
// larger font. Call again whenever the text changes.
void fitFixedText(QPlainTextEdit *memo, QSize least);
