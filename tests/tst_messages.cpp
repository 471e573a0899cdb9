#include "core/text/messages.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTranslator>

using Messages::Key;
Q_DECLARE_METATYPE(Messages::Key)

namespace {

// Answers every lookup in the message context with the entry it was asked for, so a test
// sees which entry a text comes from.
class EntryNamingTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int) const override
    {
        if (qstrcmp(context, "Messages") != 0 || !sourceText || !disambiguation)
            return {};
        return QStringLiteral("EN[%1]").arg(QLatin1String(disambiguation));
    }
};

QList<Key> allKeys()
{
    QList<Key> keys;
    for (int i = 0; i < Messages::Count; ++i)
        keys << Key(i);
    return keys;
}

} // namespace

class TestMessages : public QObject
{
    Q_OBJECT

private slots:
    void everyKeyHasItsGermanText()
    {
        QSet<QString> names;
        for (Key key : allKeys()) {
            const QString name = QString::fromLatin1(Messages::keyName(key));
            QVERIFY2(!Messages::source(key).trimmed().isEmpty(), qPrintable(name));
            QVERIFY2(!names.contains(name), qPrintable(name));
            names << name;
        }
    }

    // The program's own English: every key is translated, with the same placeholders as its
    // German text, and German is back once the translation is taken away.
    void everyKeyIsTranslatedToEnglish()
    {
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(VELMORA_BUILD_DIR "/resdll/velmora_en.qm")));
        QCoreApplication::installTranslator(&english);
        static const QRegularExpression placeholder(QStringLiteral("%\\d"));
        const auto placeholders = [](const QString &text) {
            QStringList found;
            for (auto it = placeholder.globalMatch(text); it.hasNext();)
                found << it.next().captured();
            found.sort();
            return found;
        };
        for (Key key : allKeys()) {
            const QString name = QString::fromLatin1(Messages::keyName(key));
            const QString text = Messages::text(key);
            QVERIFY2(!text.trimmed().isEmpty() && text != Messages::source(key), qPrintable(name));
            QVERIFY2(placeholders(text) == placeholders(Messages::source(key)), qPrintable(name));
        }
        QCoreApplication::removeTranslator(&english);
        for (Key key : allKeys())
            QCOMPARE(Messages::text(key), Messages::source(key));
    }

    // One translation context, one entry per key: the two imports' equal German texts can
    // be translated each on its own, and a text follows the language installed now.
    void eachKeyIsItsOwnEntry()
    {
        EntryNamingTranslator english;
        QCoreApplication::installTranslator(&english);
        for (Key key : allKeys())
            QCOMPARE(Messages::text(key),
                     QStringLiteral("EN[%1]").arg(QLatin1String(Messages::keyName(key))));
        QCoreApplication::removeTranslator(&english);
        QCOMPARE(Messages::text(Key::MsgRecipeImportDone), QStringLiteral("Datenimport beendet!"));
    }

    // What the user reads, with the values in place.
    void textsWithValues_data()
    {
        QTest::addColumn<Key>("key");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("shown");
        QTest::newRow("recipe file missing")
            << Key::MsgRecipeFileMissing << QStringList{"C:/Import/rezepte.csv"}
            << "Die Datei C:/Import/rezepte.csv wurde nicht gefunden!";
        QTest::newRow("empty path") << Key::MsgConsumptionFileMissing << QStringList{""}
                                    << "Die Datei  wurde nicht gefunden!";
        // A path that looks like a placeholder is shown as it is.
        QTest::newRow("path with %2") << Key::MsgRecipeFileMissing << QStringList{"C:/100%2.csv"}
                                      << "Die Datei C:/100%2.csv wurde nicht gefunden!";
        QTest::newRow("progress") << Key::MsgRecipeReading << QStringList{"3", "10"}
                                  << "Datensatz 3 von 10 wird eingelesen!";
        QTest::newRow("consumption progress")
            << Key::MsgConsumptionReading << QStringList{"1", "1"} << "Datensatz 1 von 1 wird eingelesen!";
        QTest::newRow("share total") << Key::MsgShareTotal << QStringList{"99,5"}
                                     << "Der Anteil sollte 100 ergeben, momentan ergibt es 99,5";
        QTest::newRow("total heading") << Key::TxtMenge << QStringList{} << "Menge: ";
    }

    void textsWithValues()
    {
        QFETCH(Key, key);
        QFETCH(QStringList, values);
        QFETCH(QString, shown);
        QString text;
        switch (values.size()) {
        case 0:
            text = Messages::text(key);
            break;
        case 1:
            text = Messages::text(key, values[0]);
            break;
        default:
            text = Messages::text(key, values[0], values[1]);
            break;
        }
        QCOMPARE(text, shown);
    }
};

QTEST_GUILESS_MAIN(TestMessages)
#include "tst_messages.moc"
