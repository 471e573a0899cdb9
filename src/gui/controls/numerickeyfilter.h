#pragma once

#include <QChar>
#include <QObject>

class QLineEdit;

namespace NumericKey {

// Leaves key unchanged when a number may contain it; otherwise sets it to character 0
// and beeps.
void filter(QChar &key);

} // namespace NumericKey

// Attaches the key filter to a number box: every typed character goes through
// NumericKey::filter; rejected ones never reach the box. Editing keys (arrows, Delete,
// Tab, Escape) and shortcuts pass untouched, and pasted text is not filtered.
class NumericKeyFilter : public QObject
{
    Q_OBJECT
public:
    // What Enter does in the box: refused as a character a number cannot hold, or passed
    // on, so that in a dialog it presses the default button, as in any dialog.
    enum class Enter { Refused, ToDialog };
    static void attach(QLineEdit *box, Enter enter = Enter::Refused);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    NumericKeyFilter(QObject *parent, Enter enter) : QObject(parent), m_enter(enter) {}

    Enter m_enter;
};
