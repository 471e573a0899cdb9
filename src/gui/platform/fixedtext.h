#pragma once

class QPlainTextEdit;

// A memo that only shows a fixed text: read-only, no focus, on the button-face background,
// in the normal text colour (greyed text is hard to read at the bench).
void showAsFixedText(QPlainTextEdit *memo);
