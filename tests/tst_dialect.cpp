// Statements in SQLite's words as a PostgreSQL server reads them.
#include "core/sql/dialect.h"

#include <QTest>

class TestDialect : public QObject
{
    Q_OBJECT

private slots:
    void toPostgres_data()
    {
        QTest::addColumn<QString>("sqlite");
        QTest::addColumn<QString>("postgres");
        QTest::addColumn<QStringList>("names");
        const QString recipeColumns = QStringLiteral(
            "\"Rezeptname\", \"Beschreibung\", \"Farbe-1\", \"Anteil-1\", \"Farbe-2\", \"Anteil-2\", "
            "\"Farbe-3\", "
            "\"Anteil-3\", \"Farbe-4\", \"Anteil-4\", \"Farbe-5\", \"Anteil-5\", \"Farbe-6\", \"Anteil-6\", "
            "\"Anteil gesamt\", \"Bemerkung\", \"Farbtyp\"");
        QTest::newRow("names keep their case, in any spelling")
            << "select * from T_Farben where FarbTyp = '1K' order by rezeptname"
            << "select " + recipeColumns +
                   " from \"T_Farben\" where \"Farbtyp\" = '1K' order by \"Rezeptname\""
            << QStringList{};
        QTest::newRow("rowid and the table's columns, the server's key left out")
            << "SELECT rowid, * FROM \"T_FarbenEigen\" where Rezeptname = :name"
            << "SELECT rowid, " + recipeColumns + " FROM \"T_FarbenEigen\" where \"Rezeptname\" = $1"
            << QStringList{":name"};
        QTest::newRow("a named value used twice is one parameter")
            << "select 1 from T_Farben where Rezeptname = :n or Beschreibung = :n or Bemerkung = ?"
            << "select 1 from \"T_Farben\" where \"Rezeptname\" = $1 or \"Beschreibung\" = $1 or "
               "\"Bemerkung\" = $2"
            << QStringList{":n", ""};
        QTest::newRow("texts, quoted names and comments stay as they are")
            << "select 'T_Farben ? :x', \"Rezeptname?\" -- ? rowid\nfrom T_Farben /* :y ? */ where x = '?''?'"
            << "select 'T_Farben ? :x', \"Rezeptname?\" -- ? rowid\nfrom \"T_Farben\" /* :y ? */ where x = "
               "'?''?'"
            << QStringList{};
        QTest::newRow("collations")
            << "order by Rezeptname COLLATE GERMAN, Farbtyp collate nocase, x IS NOT DISTINCT FROM ? COLLATE "
               "BINARY"
            << "order by \"Rezeptname\" COLLATE velmora_german, \"Farbtyp\" collate velmora_nocase, x IS NOT "
               "DISTINCT FROM $1 COLLATE \"C\""
            << QStringList{""};
        QTest::newRow("begin immediate") << "begin immediate"
                                         << "begin " << QStringList{};
        QTest::newRow("an insert returns the new key")
            << "insert into T_Farbverbrauch (Siebgewebe) values (?);"
            << "insert into \"T_Farbverbrauch\" (\"Siebgewebe\") values ($1) RETURNING rowid"
            << QStringList{""};
        QTest::newRow("an insert into another table does not")
            << "insert into velmora_schema (version) values (1)"
            << "insert into velmora_schema (version) values (1)" << QStringList{};
        QTest::newRow("* of another table or of a join stays")
            << "select * from other; select count(*) from T_Farben, T_FarbenEigen"
            << "select * from other; select count(*) from \"T_Farben\", \"T_FarbenEigen\"" << QStringList{};
        QTest::newRow("umlauts in bare names")
            << "select Druckfläche from T_Farbverbrauch"
            << "select \"Druckfläche\" from \"T_Farbverbrauch\"" << QStringList{};
    }

    void toPostgres()
    {
        QFETCH(QString, sqlite);
        QFETCH(QString, postgres);
        QFETCH(QStringList, names);
        const Dialect::Translated t = Dialect::toPostgres(sqlite);
        QCOMPARE(t.sql, postgres);
        QCOMPARE(t.parameterNames, names);
    }
};

QTEST_GUILESS_MAIN(TestDialect)
#include "tst_dialect.moc"
