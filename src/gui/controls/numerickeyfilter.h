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
    static void attach(QLineEdit *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
