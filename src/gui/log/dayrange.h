#pragma once

#include <QDate>

#include <utility>

class QLineEdit;

// The days typed into a pair of boxes "Von" and "Bis", as BatchLog::readDay reads them;
// either may be empty, that end of the range open. A text that is no day, or "Bis" before
// "Von", raises AppError with the focus in the box to correct.
std::pair<QDate, QDate> readDayRange(QLineEdit *from, QLineEdit *to);
