#include "core/schema/tables.h"

namespace Tables {

namespace Recipe {

QString name()
{
    return QStringLiteral("Rezeptname");
}

QString description()
{
    return QStringLiteral("Beschreibung");
}

QString colour(int pair)
{
    return QStringLiteral("Farbe-%1").arg(pair);
}

QString share(int pair)
{
    return QStringLiteral("Anteil-%1").arg(pair);
}

QString total()
{
    return QStringLiteral("Anteil gesamt");
}

QString remark()
{
    return QStringLiteral("Bemerkung");
}

QString type()
{
    return QStringLiteral("Farbtyp");
}

const QList<Column> &columns()
{
    static const QList<Column> list = [] {
        QList<Column> c{{name(), Kind::Text}, {description(), Kind::Text}};
        for (int pair = 1; pair <= Pairs; ++pair)
            c << Column{colour(pair), Kind::Text} << Column{share(pair), Kind::Real};
        c << Column{total(), Kind::Real} << Column{remark(), Kind::Text} << Column{type(), Kind::Text};
        return c;
    }();
    return list;
}

} // namespace Recipe

namespace Consumption {

QString mesh()
{
    return QStringLiteral("Siebgewebe");
}

QString area()
{
    return QStringLiteral("Druckfläche");
}

QString consumption()
{
    return QStringLiteral("Farbverbrauch");
}

const QList<Column> &columns()
{
    static const QList<Column> list{{mesh(), Kind::Text}, {area(), Kind::Real}, {consumption(), Kind::Real}};
    return list;
}

} // namespace Consumption

namespace Prices {

QString colour()
{
    return QStringLiteral("Farbe");
}

QString name()
{
    return QStringLiteral("Bezeichnung");
}

QString price()
{
    return QStringLiteral("Preis je kg");
}

QString currency()
{
    return QStringLiteral("Währung");
}

const QList<Column> &columns()
{
    static const QList<Column> list{
        {colour(), Kind::Text}, {name(), Kind::Text}, {price(), Kind::Real}, {currency(), Kind::Text}};
    return list;
}

} // namespace Prices

const Table &standardRecipes()
{
    static const Table table{QStringLiteral("T_Farben"), Recipe::columns()};
    return table;
}

const Table &ownRecipes()
{
    static const Table table{QStringLiteral("T_FarbenEigen"), Recipe::columns()};
    return table;
}

const Table &consumption()
{
    static const Table table{QStringLiteral("T_Farbverbrauch"), Consumption::columns()};
    return table;
}

const Table &prices()
{
    static const Table table{QStringLiteral("T_Grundfarben"), Prices::columns()};
    return table;
}

const QList<Table> &all()
{
    static const QList<Table> list{standardRecipes(), ownRecipes(), consumption()};
    return list;
}

const QList<Table> &added()
{
    static const QList<Table> list{prices()};
    return list;
}

const QList<Table> &every()
{
    static const QList<Table> list = all() + added();
    return list;
}

} // namespace Tables
