/*
 * Feeds single character codes to NumericKey::filter and expects each code either kept or turned
 * into QChar(0) with one beep. It also types into a real QLineEdit with NumericKeyFilter attached.
 * Beeps are counted by a ScriptedDialogs object made in each test. The decimal separator is global
 * state and decides whether ',' or '.' passes, so each test sets it before filtering.
 */
#include "core/text/numbertext.h"
#include "gui/controls/numerickeyfilter.h"
#include "gui/services/dialogs.h"
#include "support/scripteddialogs.h"

#include <QLineEdit>
#include <QTest>

// The key filter of every number box: which characters pass, with a beep for the rest.
class TestKeyFilter : public QObject
{
    Q_OBJECT

private slots:
    void filter_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("accepted");
        // Ten rows, one per digit; %c prints the code as its character, so 48 gives the row name
        // "digit 0".
        for (int d = '0'; d <= '9'; ++d)
            QTest::addRow("digit %c", d) << "," << d << true;
        QTest::newRow("backspace") << "," << 8 << true;
        QTest::newRow("minus") << "," << int('-') << true;
        QTest::newRow("de comma") << "," << int(',') << true;
        // Only the separator set for the row passes: under ',' the point is refused, and under '.'
        // the comma is refused.
        QTest::newRow("de point") << "," << int('.') << false;
        QTest::newRow("en point") << "." << int('.') << true;
        QTest::newRow("en comma") << "." << int(',') << false;
        QTest::newRow("blank") << "," << int(' ') << false;
        QTest::newRow("plus") << "," << int('+') << false;
        QTest::newRow("letter e") << "," << int('e') << false;
        QTest::newRow("letter A") << "," << int('A') << false;
        QTest::newRow("enter") << "," << 13 << false;
        QTest::newRow("code 0") << "," << 0 << false;
        // Codes above 127 are refused; with 0x2C2C the low byte alone would be an accepted ',', so
        // the whole 16-bit code must be judged.
        QTest::newRow("Ä") << "," << 0xC4 << false;
        QTest::newRow("above 255") << "," << 0x2C2C << false; // low byte is ","
        QTest::newRow("euro") << "," << 0x20AC << false;
    }

    void filter()
    {
        QFETCH(QString, separator);
        QFETCH(int, code);
        QFETCH(bool, accepted);
        NumberText::setDecimalSeparator(separator.at(0));
        ScriptedDialogs dialogs;
        // char16_t keeps codes above 255 whole, so 0x2C2C reaches the filter as one character.
        QChar key{char16_t(code)};
        // The key is changed in place: kept when accepted, set to QChar(0) when refused.
        NumericKey::filter(key);
        QCOMPARE(key, accepted ? QChar(char16_t(code)) : QChar(0));
        QCOMPARE(dialogs.beeps, accepted ? 0 : 1);
    }

    void typingIntoBox()
    {
        NumberText::setDecimalSeparator(QLatin1Char(','));
        ScriptedDialogs dialogs;
        QLineEdit box;
        NumericKeyFilter::attach(&box);
        // Of the eight keys, 'a', the blank and 'e' are refused, giving three beeps and the text
        // -12,5.
        QTest::keyClicks(&box, QStringLiteral("-12a,5 e"));
        QCOMPARE(box.text(), QStringLiteral("-12,5"));
        QCOMPARE(dialogs.beeps, 3);
        // Return is refused like code 13 in the table.
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(dialogs.beeps, 4);
        // Backspace drops the 5, Left moves before the comma and Delete removes it, giving -12
        // with no beep.
        QTest::keyClick(&box, Qt::Key_Backspace);
        QTest::keyClick(&box, Qt::Key_Left);
        QTest::keyClick(&box, Qt::Key_Delete);
        QCOMPARE(box.text(), QStringLiteral("-12"));
        QCOMPARE(dialogs.beeps, 4);
        // Pasted text is not filtered; the conversion catches it later.
        box.selectAll();
        box.insert(QStringLiteral("abc"));
        QCOMPARE(box.text(), QStringLiteral("abc"));
    }
};

QTEST_MAIN(TestKeyFilter)
#include "tst_keyfilter.moc"
