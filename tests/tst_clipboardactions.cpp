/*
 * Checks that a ClipboardActions object, given three plain QActions, points them at whichever line
 * edit or plain-text edit has the focus. It enables each action from that widget's state: copy and
 * cut need a selection, cut and paste need a writable box, and a password box allows neither copy
 * nor cut. The window must be active first, because the target follows focus changes, and the QTRY
 * checks wait for them.
 */
#include "gui/app/clipboardactions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

// Cut, copy and paste follow the focused text box, without a frame around them.
class TestClipboardActions : public QObject
{
    Q_OBJECT

private slots:
    void actionsFollowFocusSelectionAndClipboard()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *box = new QLineEdit(QStringLiteral("1000"));
        auto *memo = new QPlainTextEdit(QStringLiteral("Bemerkung"));
        auto *password = new QLineEdit(QStringLiteral("geheim"));
        password->setEchoMode(QLineEdit::Password);
        layout->addWidget(box);
        layout->addWidget(memo);
        layout->addWidget(password);
        QAction cut, copy, paste;
        ClipboardActions actions(&cut, &copy, &paste);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        QApplication::clipboard()->setText(QStringLiteral("250"));
        box->setFocus();
        QTRY_COMPARE(actions.target(), box);
        QVERIFY(!copy.isEnabled());
        QVERIFY(paste.isEnabled());
        box->selectAll();
        QVERIFY(cut.isEnabled());
        QVERIFY(copy.isEnabled());
        // Cut empties the box and replaces the clipboard's 250 with 1000, so the paste that
        // follows puts exactly 1000 back.
        cut.trigger();
        QCOMPARE(box->text(), QString());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1000"));
        paste.trigger();
        QCOMPARE(box->text(), QStringLiteral("1000"));

        box->setReadOnly(true);
        box->selectAll();
        QVERIFY(!cut.isEnabled());
        QVERIFY(copy.isEnabled());
        QVERIFY(!paste.isEnabled());

        // A memo counts as a text box too; a password box keeps its text to itself.
        memo->setFocus();
        QTRY_COMPARE(actions.target(), memo);
        memo->selectAll();
        QVERIFY(copy.isEnabled());
        password->setFocus();
        QTRY_COMPARE(actions.target(), password);
        password->selectAll();
        QVERIFY(!copy.isEnabled());
        QVERIFY(!cut.isEnabled());

        // No text box in focus: nothing to act on.
        QApplication::clipboard()->clear();
        // The window itself is a plain QWidget, so focusing it leaves no text box with the focus.
        window.setFocus();
        QTRY_COMPARE(actions.target(), nullptr);
        QVERIFY(!paste.isEnabled());
    }
};

QTEST_MAIN(TestClipboardActions)
#include "tst_clipboardactions.moc"
