#pragma once

class DataSet;
class QWidget;

namespace PendingEdit {

// Settles a data set's unsaved edit before its window closes: nothing typed, or nothing
// changed, lets it close; otherwise "Sollen die Änderungen gespeichert werden?" with Yes
// (save; a refused save throws and keeps the window), No (discard) and Cancel (stay).
// Returns whether the window may close.
bool settle(QWidget *parent, DataSet &rows);

} // namespace PendingEdit
