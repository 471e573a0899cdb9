/*
 * Tests an INI store that parses bytes, answers reads by "Section\Key" paths, and serialises
 * itself back to bytes. Fixture files come from the source tree, and file tests work in temporary
 * folders. Round trips compare bytes, so comments, blank lines, spacing and line ends must survive
 * untouched. A store bound to a file by setFileName writes that file when the name changes and
 * when the store is destroyed, and a failed write must leave the old file in place. Reading a bad
 * integer throws AppError, which integerReading catches to compare its text.
 */
#include "core/settings/inistore.h"
#include "core/text/apperror.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// Reads a file from the fixtures folder of the source tree. A missing fixture aborts the whole
// test program.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(VELMORA_SOURCE_DIR "/tests/fixtures/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and every byte was written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The caller owns the returned store, and the tests hold it in a unique_ptr.
IniStore *storeFrom(const QByteArray &bytes)
{
    auto *store = new IniStore;
    store->parse(bytes);
    return store;
}

} // namespace

class TestIniStore : public QObject
{
    Q_OBJECT

private slots:
    void roundTripIsByteExact_data()
    {
        QTest::addColumn<QString>("fixtureName");
        QTest::addColumn<bool>("crlf");
        QTest::addColumn<bool>("noFinalLineEnd");
        QTest::newRow("program layout") << "velmora.ini" << false << false;
        QTest::newRow("program layout, CRLF") << "velmora.ini" << true << false;
        QTest::newRow("hand-written") << "handwritten.ini" << false << false;
        QTest::newRow("hand-written, CRLF") << "handwritten.ini" << true << false;
        QTest::newRow("hand-written, no final line end") << "handwritten.ini" << false << true;
        // Same fixture and CRLF as the row above. The test body adds the byte order mark, keyed on
        // this row's tag.
        QTest::newRow("with byte order mark") << "velmora.ini" << true << false;
    }

    void roundTripIsByteExact()
    {
        QFETCH(QString, fixtureName);
        QFETCH(bool, crlf);
        QFETCH(bool, noFinalLineEnd);
        QByteArray bytes = fixture(fixtureName);
        if (crlf)
            bytes.replace("\n", "\r\n");
        // trimmed drops the final line end, and also any blanks at the start or end of the whole
        // file.
        if (noFinalLineEnd)
            bytes = bytes.trimmed();
        if (QByteArray(QTest::currentDataTag()).contains("byte order"))
            bytes.prepend("\xEF\xBB\xBF");

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Velmora.ini"));
        QVERIFY(writeFile(path, bytes));
        {
            IniStore store;
            // The inner scope ends the store's life, so its write on destruction runs before the
            // check after the block.
            QVERIFY(store.setFileName(path));
            // Reading, and writing a value back unchanged, leave the file as it was.
            store.writeString(QStringLiteral("Test\\Sprache"),
                              store.readString(QStringLiteral("Test\\Sprache")));
            QVERIFY(store.write());
            QCOMPARE(readFile(path), bytes);
        }
        QCOMPARE(readFile(path), bytes); // the write on destruction changes nothing either
    }

    // Written once, a file reads back as written: a second write changes nothing, also for
    // lines with stray carriage returns before their break.
    void writtenFileIsStable_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("value"); // of S\\K
        QTest::newRow("CRs before LF") << QByteArray("[S]\nK=1\r\r\nL=2\n") << "1";
        QTest::newRow("CRs before CR LF") << QByteArray("[S]\r\nK=1\r\r\r\nL=2\r\n") << "1";
        // This fuzzing fixture is expected to give an empty value for S\K.
        QTest::newRow("found by fuzzing") << fixture(QStringLiteral("fuzz/settings-cr-before-lf.ini")) << "";
    }

    // Parses, adds a key and serialises. Parsing that output and serialising again must give the
    // same bytes, and both values must survive.
    void writtenFileIsStable()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, value);
        IniStore store;
        store.parse(bytes);
        store.writeString(QStringLiteral("Neu\\Wert"), QStringLiteral("x"));
        const QByteArray first = store.toBytes();
        IniStore again;
        again.parse(first);
        QCOMPARE(again.toBytes(), first);
        QCOMPARE(again.readString(QStringLiteral("S\\K")), value);
        QCOMPARE(again.readString(QStringLiteral("Neu\\Wert")), QStringLiteral("x"));
    }

    void readsTheProgramLayout()
    {
        std::unique_ptr<IniStore> store(storeFrom(fixture(QStringLiteral("velmora.ini"))));
        // Sections come in file order. A backslash inside a section name is kept, so
        // Rezeptur1K\TFRezeptur is a section of its own.
        QCOMPARE(store->sectionNames(), QStringList({QStringLiteral("Test"), QStringLiteral("Rezeptur1K"),
                                                     QStringLiteral("Rezeptur1K\\TFRezeptur")}));
        QCOMPARE(store->keyNames(QStringLiteral("Test")).size(), 14);
        QCOMPARE(store->readInteger(QStringLiteral("Test\\Menge Startwert"), -1), 1000);
        QCOMPARE(store->readInteger(QStringLiteral("Test\\Sprache"), -1), 0);
        QCOMPARE(store->readString(QStringLiteral("Test\\ImportFileRezeptur")),
                 QStringLiteral("C:\\Users\\Jörg\\Dokumente\\Rezepturen.csv"));
        // A key with an empty value gives the empty string, not the default.
        QCOMPARE(store->readString(QStringLiteral("Test\\Name"), QStringLiteral("default")), QString());
        // FALSE reads as false even though the default is true.
        QCOMPARE(store->readBool(QStringLiteral("Test\\TestBoolean"), true), false);
        QCOMPARE(store->readString(QStringLiteral("Test\\NormPos(1920x1080)")),
                 QStringLiteral("120,80,1034,820"));
        QCOMPARE(store->readString(QStringLiteral("Rezeptur1K\\NormPos")), QStringLiteral("22,22,784,566"));
        // The section holding a backslash is found through the last backslash of the path.
        QCOMPARE(store->readString(QStringLiteral("Rezeptur1K\\TFRezeptur\\ADOQuery1Anteil gesamt")),
                 QStringLiteral("14,10,1"));
        QCOMPARE(store->readString(QStringLiteral("Rezeptur1K\\TFRezeptur\\ADOQuery1Bemerkung")),
                 QStringLiteral("15,10,0"));
        // Neither the parent section nor the last part of the section name finds the key on its
        // own.
        QVERIFY(!store->valueExists(QStringLiteral("Rezeptur1K\\ADOQuery1Bemerkung")));
        QVERIFY(!store->valueExists(QStringLiteral("TFRezeptur\\ADOQuery1Bemerkung")));
    }

    void readsAHandWrittenFile()
    {
        std::unique_ptr<IniStore> store(storeFrom(fixture(QStringLiteral("handwritten.ini"))));
        QCOMPARE(store->readInteger(QStringLiteral("Version"), 0), 3); // above the first section
        QCOMPARE(store->readInteger(QStringLiteral("Test\\Menge Startwert"), 0), 250);
        QCOMPARE(store->readInteger(QStringLiteral("Rezeptur2K\\ShowCmd"), 0), 3);
        QCOMPARE(store->readString(QStringLiteral("Unbekannt\\Farbe")), QStringLiteral("Blau")); // first wins
        QCOMPARE(store->keyNames(QStringLiteral("Test")),
                 QStringList({QStringLiteral("Menge Startwert"), QStringLiteral("Sprache"),
                              QStringLiteral("ImportFileRezeptur")}));
        // A comment line inside a section is not a key.
        QVERIFY(!store->valueExists(QStringLiteral("Test\\; default total for new recipes")));
    }

    void namesIgnoreCaseAndKeepTheirFirstSpelling()
    {
        const QByteArray original = fixture(QStringLiteral("velmora.ini"));
        std::unique_ptr<IniStore> store(storeFrom(original));
        QCOMPARE(store->readInteger(QStringLiteral("TEST\\menge STARTWERT"), -1), 1000);
        QCOMPARE(store->readString(QStringLiteral("rezeptur1k\\tfrezeptur\\adoquery1anteil GESAMT")),
                 QStringLiteral("14,10,1"));
        QVERIFY(store->sectionExists(QStringLiteral("REZEPTUR1K\\tfrezeptur")));

        // Writes through another case update the key in place and keep its spelling as in the
        // file.
        store->writeInteger(QStringLiteral("test\\MENGE startwert"), 7);
        store->writeString(QStringLiteral("REZEPTUR1K\\TFREZEPTUR\\ADOQUERY1REZEPTNAME"),
                           QStringLiteral("0,20,1"));
        // Änderung and äNDERUNG are one key, because case folding also covers umlauts. The first
        // spelling stays, the last value wins, and the new line goes after the last key of its
        // section.
        store->writeString(QStringLiteral("Test\\Änderung"), QStringLiteral("1"));
        store->writeString(QStringLiteral("TEST\\äNDERUNG"), QStringLiteral("2"));

        QByteArray expected = original;
        expected.replace("Menge Startwert=1000", "Menge Startwert=7");
        expected.replace("ADOQuery1Rezeptname=0,15,1", "ADOQuery1Rezeptname=0,20,1");
        // The expected bytes differ from the fixture only in the two changed values and the one
        // new line.
        expected.replace("TestBoolean=FALSE\n", "TestBoolean=FALSE\nÄnderung=2\n");
        QCOMPARE(store->toBytes(), expected);
    }

    void newKeysAndSectionsFollowTheFileOrder()
    {
        std::unique_ptr<IniStore> store(storeFrom(fixture(QStringLiteral("handwritten.ini"))));
        store->writeString(QStringLiteral("Test\\Neu"), QStringLiteral("x"));
        store->writeString(QStringLiteral("Unbekannt\\Farbe"), QStringLiteral("Gelb"));
        store->writeInteger(QStringLiteral("Rezeptur2K\\Flags"), 0);
        store->writeInteger(QStringLiteral("Zuletzt\\A"), 1);
        store->writeBool(QStringLiteral("Zuletzt\\B"), true);
        store->writeString(QStringLiteral("Oben"), QStringLiteral("ja"));
        // New keys go after the last key of their section, before any trailing blank or comment
        // lines. A key without a section goes into the part above the first section. A new section
        // is appended at the end, followed by a blank line. Writing a key that appears twice
        // changes only its first copy, and "Menge Startwert = 250" keeps its spacing.
        QCOMPARE(QString::fromUtf8(store->toBytes()),
                 QStringLiteral("; Velmora settings, edited by hand\n"
                                "Version=3\n"
                                "Oben=ja\n"
                                "\n"
                                "[Test]\n"
                                "; default total for new recipes\n"
                                "Menge Startwert = 250\n"
                                "Sprache=1\n"
                                "\n"
                                "ImportFileRezeptur=D:\\Daten\\Rezepte.csv\n"
                                "Neu=x\n"
                                "this line has no equals sign\n"
                                "[ Rezeptur2K ]\n"
                                "ShowCmd=3\n"
                                "Flags=0\n"
                                "  \n"
                                "[Unbekannt]\n"
                                "Farbe=Gelb\n"
                                "Farbe=Rot\n"
                                "# hash comment\n"
                                "\n"
                                "\n"
                                "[Zuletzt]\n"
                                "A=1\n"
                                "B=TRUE\n"
                                "\n"));
    }

    // A store without a file lays out sections in the order they were first written, each followed
    // by a blank line, and writes booleans as TRUE or FALSE.
    void aNewStoreWritesTheProgramLayout()
    {
        IniStore store;
        const QString group = QStringLiteral("Test\\");
        store.writeInteger(group + QStringLiteral("FormVersion"), 0);
        store.writeInteger(group + QStringLiteral("Menge Startwert"), -5);
        store.writeString(group + QStringLiteral("Name"), QString());
        store.writeBool(group + QStringLiteral("TestBoolean"), false);
        store.writeString(QStringLiteral("Rezeptur1K\\TFRezeptur\\ADOQuery1Rezeptname"),
                          QStringLiteral("0,15,1"));
        store.writeString(QStringLiteral("Rezeptur1K\\FormVersion"), QStringLiteral("0"));
        QCOMPARE(store.toBytes(),
                 QByteArray("[Test]\nFormVersion=0\nMenge Startwert=-5\nName=\nTestBoolean=FALSE\n\n"
                            "[Rezeptur1K\\TFRezeptur]\nADOQuery1Rezeptname=0,15,1\n\n"
                            "[Rezeptur1K]\nFormVersion=0\n\n"));
        // Reading back gives the stored negative number.
        QCOMPARE(store.readInteger(group + QStringLiteral("Menge Startwert"), 0), -5);
    }

    void integerReading_data()
    {
        QTest::addColumn<QString>("stored"); // null: key missing
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("error");
        const QString none;
        QTest::newRow("missing gives the default") << QString() << 42 << none;
        QTest::newRow("empty gives 0") << "" << 0 << none;
        QTest::newRow("blanks only give 0") << "  " << 0 << none;
        QTest::newRow("negative") << "-5" << -5 << none;
        QTest::newRow("blanks around") << " 12 " << 12 << none;
        QTest::newRow("largest") << "2147483647" << 2147483647 << none;
        // int(-2147483648LL) spells the smallest int without overflowing an int literal.
        QTest::newRow("smallest") << "-2147483648" << int(-2147483648LL) << none;
        QTest::newRow("letters") << "abc" << 0 << "''abc'' ist kein gültiger Integer-Wert";
        QTest::newRow("too large") << "2147483648" << 0 << "''2147483648'' ist kein gültiger Integer-Wert";
        QTest::newRow("decimal") << "1,5" << 0 << "''1,5'' ist kein gültiger Integer-Wert";
        QTest::newRow("trailing letters") << "12abc" << 0 << "''12abc'' ist kein gültiger Integer-Wert";
    }

    // Rows with an error text expect AppError. Reaching QVERIFY2 instead fails the row.
    void integerReading()
    {
        QFETCH(QString, stored);
        QFETCH(int, expected);
        QFETCH(QString, error);
        IniStore store;
        // A null stored value leaves the store empty, so the key is missing. An empty string still
        // writes "K=".
        if (!stored.isNull())
            store.parse("[S]\nK=" + stored.toUtf8() + "\n");
        try {
            QCOMPARE(store.readInteger(QStringLiteral("S\\K"), 42), expected);
            QVERIFY2(error.isEmpty(), "the read should have failed");
        } catch (const AppError &e) {
            QCOMPARE(e.text(), error);
        }
    }

    void booleanReading_data()
    {
        QTest::addColumn<QString>("stored"); // null: key missing
        QTest::addColumn<bool>("def");
        QTest::addColumn<bool>("expected");
        QTest::newRow("TRUE") << "TRUE" << false << true;
        QTest::newRow("true") << "true" << false << true;
        QTest::newRow("Yes") << "Yes" << false << true;
        QTest::newRow("y") << "y" << false << true;
        QTest::newRow("FALSE") << "FALSE" << true << false;
        QTest::newRow("no") << "no" << true << false;
        QTest::newRow("N with blanks") << " N " << true << false;
        QTest::newRow("missing") << QString() << true << true;
        // Anything else is no answer at all: the caller's default stands.
        QTest::newRow("empty, default true") << "" << true << true;
        QTest::newRow("empty, default false") << "" << false << false;
        QTest::newRow("other word") << "vielleicht" << true << true;
        // A digit is no answer either, so "1" does not give true.
        QTest::newRow("digit") << "1" << false << false;
    }

    void booleanReading()
    {
        QFETCH(QString, stored);
        QFETCH(bool, def);
        QFETCH(bool, expected);
        IniStore store;
        if (!stored.isNull())
            store.parse("[S]\nK=" + stored.toUtf8() + "\n");
        QCOMPARE(store.readBool(QStringLiteral("S\\K"), def), expected);
    }

    void textValues()
    {
        IniStore store;
        QCOMPARE(store.readString(QStringLiteral("S\\K"), QStringLiteral("default")),
                 QStringLiteral("default"));
        // Blanks at both ends, '=', the backslash and ';' all come back unchanged.
        store.writeString(QStringLiteral("S\\K"), QStringLiteral(" a=b\\c; d "));
        QCOMPARE(store.readString(QStringLiteral("S\\K"), QStringLiteral("default")),
                 QStringLiteral(" a=b\\c; d "));
        // A line break would end the line and let the rest pose as a section of its own.
        store.writeString(QStringLiteral("S\\Evil"), QStringLiteral("x\r\n[Boese]\nK=1"));
        IniStore reread;
        reread.parse(store.toBytes());
        QVERIFY(!reread.sectionExists(QStringLiteral("Boese")));
        // Each line break becomes one blank, with CR LF counting as one break: "x\r\n[Boese]\nK=1"
        // reads back as "x [Boese] K=1".
        QCOMPARE(reread.readString(QStringLiteral("S\\Evil")), QStringLiteral("x [Boese] K=1"));
        QCOMPARE(reread.readString(QStringLiteral("S\\K")), QStringLiteral(" a=b\\c; d "));

        // A file from the Windows code page is read as such and written back as UTF-8.
        IniStore ansi;
        // A byte that is not valid UTF-8 makes the file read in the code page. The output keeps
        // the CRLF line ends and the trailing blank line.
        ansi.parse("[Test]\r\nImportFileRezeptur=C:\\J\xF6rg\\R.csv\r\n\r\n");
        QCOMPARE(ansi.readString(QStringLiteral("Test\\ImportFileRezeptur")),
                 QStringLiteral("C:\\Jörg\\R.csv"));
        QCOMPARE(ansi.toBytes(),
                 QStringLiteral("[Test]\r\nImportFileRezeptur=C:\\Jörg\\R.csv\r\n\r\n").toUtf8());
    }

    void removeKeyAndEraseSection()
    {
        std::unique_ptr<IniStore> store(storeFrom(fixture(QStringLiteral("handwritten.ini"))));
        QVERIFY(store->removeKey(QStringLiteral("unbekannt\\FARBE"))); // every copy goes
        QVERIFY(!store->valueExists(QStringLiteral("Unbekannt\\Farbe")));
        QVERIFY(!store->removeKey(QStringLiteral("Unbekannt\\Farbe")));
        // Erasing a section removes its header and all its lines, including comments and the line
        // without '='. Removing a key only took the Farbe lines and left the comments of
        // Unbekannt.
        QVERIFY(store->eraseSection(QStringLiteral("test")));
        QVERIFY(!store->sectionExists(QStringLiteral("Test")));
        QVERIFY(!store->eraseSection(QStringLiteral("Test")));
        QCOMPARE(QString::fromUtf8(store->toBytes()),
                 QStringLiteral("; Velmora settings, edited by hand\nVersion=3\n\n"
                                "[ Rezeptur2K ]\nShowCmd=3\n  \n"
                                "[Unbekannt]\n# hash comment\n\n\n"));

        std::unique_ptr<IniStore> layout(storeFrom(fixture(QStringLiteral("velmora.ini"))));
        // Erasing the nested section leaves its parent section in place.
        QVERIFY(layout->eraseSection(QStringLiteral("Rezeptur1K\\TFRezeptur")));
        QVERIFY(layout->sectionExists(QStringLiteral("Rezeptur1K")));
        QCOMPARE(layout->sectionNames(), QStringList({QStringLiteral("Test"), QStringLiteral("Rezeptur1K")}));
    }

    void fileLifecycle()
    {
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("a/b/Velmora.ini"));
        const QString second = dir.filePath(QStringLiteral("Other.ini"));
        {
            IniStore store;
            QVERIFY(store.setFileName(first)); // missing file: empty store, no error
            QVERIFY(store.sectionNames().isEmpty());
            QVERIFY(!QFile::exists(first)); // nothing written before the end
            store.writeInteger(QStringLiteral("Test\\Menge Startwert"), 500);
            QVERIFY(store.setFileName(second)); // writes the first file, loads the second
            QCOMPARE(readFile(first), QByteArray("[Test]\nMenge Startwert=500\n\n"));
            // Values of the first file do not carry over after switching to the second.
            QCOMPARE(store.readInteger(QStringLiteral("Test\\Menge Startwert"), -1), -1);
            store.writeString(QStringLiteral("X\\Y"), QStringLiteral("z"));
            QVERIFY(!QFile::exists(second));
        }
        QCOMPARE(readFile(second), QByteArray("[X]\nY=z\n\n")); // written on destruction

        IniStore reload;
        QVERIFY(reload.setFileName(first));
        QCOMPARE(reload.readInteger(QStringLiteral("TEST\\Menge Startwert"), -1), 500);
        reload.setFileName(QString()); // leaving a name writes its file; no name, no writing
        QVERIFY(!reload.write());
    }

    void unreadableFileIsNeverReplaced()
    {
        QTemporaryDir dir;
        // A folder where the file should be cannot be read (even by root).
        const QString path = dir.filePath(QStringLiteral("Velmora.ini"));
        QVERIFY(QDir().mkpath(path));
        IniStore store;
        // setFileName reports failure when something exists at the path but cannot be read. Writes
        // after that are refused, so the folder is never replaced.
        QVERIFY(!store.setFileName(path));
        store.writeInteger(QStringLiteral("Test\\A"), 1);
        QVERIFY(!store.write());
        QVERIFY(QFileInfo(path).isDir());
    }

    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("disk full") << "disk full";
        // Small enough to wait in the file's buffer until the commit.
        QTest::newRow("disk full, short file") << "disk full, short";
        QTest::newRow("folder cannot be created") << "folder is a file";
        QTest::newRow("read-only folder") << "read-only folder";
    }

    void failedWriteKeepsTheOldFile()
    {
        QFETCH(QString, how);
        QTemporaryDir dir;
        const QByteArray old = fixture(QStringLiteral("velmora.ini"));
        QString path = dir.filePath(QStringLiteral("Velmora.ini"));
        QVERIFY(writeFile(path, old));

        IniStore store;
        if (how == QLatin1String("folder is a file")) {
            // The "folder" of this path is the old file: it must come through unharmed.
            QVERIFY(store.setFileName(path + QStringLiteral("/sub/Velmora.ini")));
            store.writeInteger(QStringLiteral("Test\\A"), 1);
            QVERIFY(!store.write());
            QCOMPARE(readFile(path), old);
            // Clears the name so the destructor has no file to write.
            store.setFileName(QString());
            return;
        }
        QVERIFY(store.setFileName(path));
        // The size limit is a fifth of the value length: 400 bytes for the short case and 4000
        // otherwise. Either way, the new content cannot be written whole.
        const qsizetype length = how == QLatin1String("disk full, short") ? 2000 : 20000;
        store.writeString(QStringLiteral("Test\\Long"), QString(length, QLatin1Char('x')));

        bool ok = true;
        if (how.startsWith(QLatin1String("disk full"))) {
            // A file size limit fails the write part-way, as a full disk does.
            rlimit saved{};
            getrlimit(RLIMIT_FSIZE, &saved);
            // Going past RLIMIT_FSIZE raises SIGXFSZ, which would end the process. With the signal
            // ignored, the write fails with an error instead.
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = saved;
            small.rlim_cur = rlim_t(length / 5);
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
            ok = store.write();
            // The limit and the signal handler are restored before any check, so a failing check
            // cannot leave them in force.
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, oldHandler);
        } else {
            // Taking away write permission on the folder blocks new files in it. The probe shows
            // whether this user is bound by that, which root is not.
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
            QFile probe(dir.filePath(QStringLiteral("probe")));
            const bool rootIgnoresPermissions = probe.open(QIODevice::WriteOnly);
            if (!rootIgnoresPermissions)
                ok = store.write();
            probe.remove();
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            if (rootIgnoresPermissions) {
                store.setFileName(QString());
                QSKIP("permissions do not bind this user");
            }
        }
        QVERIFY(!ok);
        QCOMPARE(readFile(path), old);
        // The folder holds only the old file, so nothing from the failed write is left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 QStringList(QStringLiteral("Velmora.ini"))); // no leftovers
        // Nothing is lost from memory: once the disk takes it, the next write goes through.
        QVERIFY(store.write());
        // The retried write puts the full value into the file.
        QVERIFY(readFile(path).contains(QByteArray(length, 'x')));
    }
};

QTEST_GUILESS_MAIN(TestIniStore)
#include "tst_inistore.moc"
