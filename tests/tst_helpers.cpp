/*
 * Tests the text helpers and the file copy routine with data-driven Qt Test cases. SplitText is
 * checked in both its returning form and its output-list form against the same table, and
 * ReplaceAll against a table of find/replace cases. The copy tests write real files in a
 * QTemporaryDir through the two static helpers and read the result back byte for byte. The failure
 * tests expect an AppError and check that no destination file is left behind.
 */
#include "core/text/apperror.h"
#include "core/text/helpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestHelpers : public QObject
{
    Q_OBJECT

private:
    // Truncates or creates the file; a failed open is reported as a test failure, but only this
    // helper returns, so the calling test keeps running.
    static void writeFile(const QString &path, const QByteArray &content)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        // An unreadable file yields an empty array, so the comparison that follows fails visibly
        // instead of the test stopping here.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void splitText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QStringList>("pieces");
        // Each row gives the input text, the delimiter and the exact list of pieces expected,
        // empty pieces included.
        QTest::newRow("three") << "a;b;c"
                               << ";" << QStringList{"a", "b", "c"};
        QTest::newRow("adjacent") << "a;;b"
                                  << ";" << QStringList{"a", "", "b"};
        QTest::newRow("lone delimiter") << ";"
                                        << ";" << QStringList{"", ""};
        QTest::newRow("trailing") << "abc;"
                                  << ";" << QStringList{"abc", ""};
        QTest::newRow("leading") << ";abc"
                                 << ";" << QStringList{"", "abc"};
        QTest::newRow("none") << "abc"
                              << ";" << QStringList{"abc"};
        // Empty text yields no pieces at all, while a lone delimiter yields two empty pieces.
        QTest::newRow("empty text") << ""
                                    << ";" << QStringList{};
        QTest::newRow("two characters") << "a--b"
                                        << "--" << QStringList{"a", "b"};
        // An empty delimiter does not split, so the whole text comes back as the single piece.
        QTest::newRow("empty delimiter") << "a;b"
                                         << "" << QStringList{"a;b"};
        // Only the lowercase x is a delimiter, so the uppercase X stays inside the first piece.
        QTest::newRow("case-sensitive") << "aXbxc"
                                        << "x" << QStringList{"aXb", "c"};
        QTest::newRow("not trimmed") << " a ; b "
                                     << ";" << QStringList{" a ", " b "};
    }

    void splitText()
    {
        QFETCH(QString, text);
        QFETCH(QString, delimiter);
        QFETCH(QStringList, pieces);
        QCOMPARE(SplitText(text, delimiter), pieces);
        // The output list starts with stale entries, so the overload that fills a list must
        // replace its content rather than append to it.
        QStringList reused{"old", "content"};
        SplitText(text, delimiter, reused);
        QCOMPARE(reused, pieces);
    }

    void replaceAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("result");
        QTest::newRow("decimal comma") << "1,5"
                                       << ","
                                       << "."
                                       << "1.5";
        QTest::newRow("adjacent") << "a,,b"
                                  << ","
                                  << "."
                                  << "a..b";
        // Inserted text is not searched again: "aa" with each "a" replaced by "aa" becomes "aaaa",
        // not an endless expansion.
        QTest::newRow("not searched again") << "aa"
                                            << "a"
                                            << "aa"
                                            << "aaaa";
        // Matches are taken left to right without overlap: in "aaa" only the first "aa" matches,
        // leaving "ba".
        QTest::newRow("no overlap") << "aaa"
                                    << "aa"
                                    << "b"
                                    << "ba";
        // An empty search string changes nothing.
        QTest::newRow("empty find") << "abc"
                                    << ""
                                    << "x"
                                    << "abc";
        QTest::newRow("case-sensitive") << "Aa"
                                        << "a"
                                        << "b"
                                        << "Ab";
        QTest::newRow("remove") << "1.000,5"
                                << "."
                                << ""
                                << "1000,5";
    }

    void replaceAll()
    {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(QString, result);
        QCOMPARE(ReplaceAll(text, find, replacement), result);
    }

    void copyReplacesWholeContent()
    {
        QTemporaryDir dir;
        const QString src = dir.filePath("src.bin");
        const QString dst = dir.filePath("dst.bin");
        writeFile(src, "short");
        // The destination starts far longer than the source, so the copy must truncate it;
        // overwriting in place would leave trailing 'x' bytes after "short".
        writeFile(dst, QByteArray(200000, 'x'));
        QVERIFY(CopyFileStream(src, dst));
        QCOMPARE(readFile(dst), QByteArray("short"));

        QByteArray big(300000, '\0');
        // Because 7 is odd, i * 7 cycles through all 256 byte values, so no byte value is lost or
        // altered unnoticed in a copy larger than the earlier destination.
        for (int i = 0; i < big.size(); ++i)
            big[i] = char(i * 7);
        writeFile(src, big);
        QVERIFY(CopyFileStream(src, dst));
        QCOMPARE(readFile(dst), big);
    }

    void copyFailures()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath("missing.db");
        const QString dst = dir.filePath("dst.db");
        try {
            CopyFileStream(missing, dst);
            // Reached only when the copy returns without throwing.
            QFAIL("no error for a missing source");
        } catch (const AppError &e) {
            QVERIFY2(
                e.text().startsWith(QStringLiteral("Datei %1 kann nicht geöffnet werden. ").arg(missing)),
                qPrintable(e.text()));
            // The message must carry more than the fixed prefix, so some detail follows the
            // sentence naming the file.
            QVERIFY(e.text().size() >
                    QStringLiteral("Datei %1 kann nicht geöffnet werden. ").arg(missing).size());
        }
        // A failed open of the source must not have created the destination.
        QVERIFY(!QFile::exists(dst));

        // A destination that cannot be created keeps nothing half-written behind.
        const QString src = dir.filePath("src.db");
        writeFile(src, "content");
        const QString noFolder = dir.filePath("no/such/folder/dst.db");
        QVERIFY_THROWS_EXCEPTION(AppError, CopyFileStream(src, noFolder));
        QVERIFY(!QFile::exists(noFolder));
        // Only the source file remains in the folder, counting hidden files, so the copy left no
        // temporary or partial file next to it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestHelpers)
#include "tst_helpers.moc"
