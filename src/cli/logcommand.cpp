/*
 * Carries out the log and usage commands. Each one turns its flags into an output format and its
 * options into an optional day range. It opens the database through the given Opener only after
 * those checks pass, asks BatchLog for batches or per-colour usage, and prints them as indented
 * JSON, semicolon-separated lines or a padded table. A wrong call becomes WrongCall, which the
 * header maps to status 2, before the database is touched. Text and CSV show amounts through
 * NumberText's formats, while JSON carries plain doubles, with null where no price or cost is
 * known.
 */
#include "cli/logcommand.h"

#include "cli/output.h"

#include "core/log/batchlog.h"
#include "core/text/numbertext.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace LogCommand {

namespace {

// Exists only to give tr() the context LogCli, so every text of both commands is translated under
// that one name.
class LogCli
{
    Q_DECLARE_TR_FUNCTIONS(LogCli)
};

using CliOutput::say;

enum class Format { Text, Csv, Json };

// --csv and --json together are refused rather than letting one win; with neither, the padded
// table is printed.
Format formatOf(const QSet<QString> &flags)
{
    const bool csv = flags.contains(QStringLiteral("--csv"));
    const bool json = flags.contains(QStringLiteral("--json"));
    if (csv && json)
        throw WrongCall(LogCli::tr("Nur eine der Optionen --csv und --json."));
    return csv ? Format::Csv : json ? Format::Json : Format::Text;
}

// The day an option names; none when the option is not given.
QDate dateOf(const QMap<QString, QString> &options, const QString &option)
{
    // An option that is not given yields a null QDate, which rangeOf leaves out of its order
    // check.
    if (!options.contains(option))
        return {};
    // Any AppError from reading the day, including the one raised here for an invalid day, is
    // rethrown as WrongCall with the option's name in front, e.g. "--from: kein Datum angegeben."
    try {
        const QDate day = BatchLog::readDay(options.value(option));
        if (!day.isValid())
            throw AppError(LogCli::tr("kein Datum angegeben."));
        return day;
    } catch (const AppError &e) {
        throw WrongCall(QStringLiteral("%1: %2").arg(option, e.text()));
    }
}

std::pair<QDate, QDate> rangeOf(const QMap<QString, QString> &options)
{
    const QDate from = dateOf(options, QStringLiteral("--from"));
    const QDate to = dateOf(options, QStringLiteral("--to"));
    // Days are compared only when both bounds are given; a single bound passes unchecked, and so
    // do two equal days.
    if (from.isValid() && to.isValid() && from > to)
        throw WrongCall(LogCli::tr("--from liegt nach --to."));
    return {from, to};
}

QString grams(long double value)
{
    // The result is trimmed so that no surrounding blanks reach a CSV cell or throw off a table
    // column's width.
    return NumberText::formatAmount(value).trimmed();
}

QString money(const std::optional<long double> &value)
{
    // An unknown price gives an empty cell, not zero, so a spreadsheet can tell the two apart.
    return value ? NumberText::formatMoney(*value) : QString();
}

// A cell of a semicolon-separated line: between double quotes when it holds a separator,
// a quote or a line end, the quotes doubled.
QString csvCell(const QString &text)
{
    // A cell is quoted only when it needs it: a;b becomes "a;b", and say "hi" becomes "say ""hi"""
    // with each inner quote doubled.
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void csvLine(const QStringList &cells)
{
    QStringList out;
    for (const QString &c : cells)
        out << csvCell(c);
    say(out.join(QLatin1Char(';')));
}

// A missing value becomes JSON null, so a batch without a price stays distinct from one that cost
// 0.
QJsonValue number(const std::optional<long double> &value)
{
    return value ? QJsonValue(double(*value)) : QJsonValue();
}

void writeJson(const QJsonValue &value)
{
    // QJsonDocument takes only an array or an object; both commands here pass arrays, and any
    // other value goes through toObject.
    const QByteArray bytes = value.isArray()
                                 ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Indented)
                                 : QJsonDocument(value.toObject()).toJson(QJsonDocument::Indented);
    // The bytes are written directly rather than through say, so no extra line end is added after
    // the document.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// Builds one batch with its components and corrections nested. Amounts are doubles, missing prices
// and costs are null, and the source is given as BatchLog's code text.
QJsonObject batchJson(const BatchLog::Batch &b)
{
    QJsonArray components;
    for (const BatchLog::Component &c : b.components)
        components.append(QJsonObject{{QStringLiteral("position"), c.position},
                                      {QStringLiteral("colour"), c.colour},
                                      {QStringLiteral("share"), c.share},
                                      {QStringLiteral("target"), double(c.target)},
                                      {QStringLiteral("poured"), double(c.poured)},
                                      {QStringLiteral("source"), BatchLog::sourceCode(c.source)},
                                      {QStringLiteral("pricePerKg"), number(c.price)},
                                      {QStringLiteral("currency"), c.currency},
                                      {QStringLiteral("cost"), number(c.cost)}});
    QJsonArray corrections;
    for (const BatchLog::Correction &c : b.corrections)
        corrections.append(QJsonObject{{QStringLiteral("position"), c.position},
                                       {QStringLiteral("poured"), double(c.poured)},
                                       {QStringLiteral("totalBefore"), double(c.totalBefore)},
                                       {QStringLiteral("totalAfter"), double(c.totalAfter)}});
    return QJsonObject{{QStringLiteral("batch"), b.number},
                       {QStringLiteral("time"), BatchLog::timeText(b.time)},
                       {QStringLiteral("station"), b.station},
                       {QStringLiteral("recipe"), b.recipe},
                       {QStringLiteral("kind"), b.kind},
                       {QStringLiteral("inkSystem"), b.inkSystem},
                       {QStringLiteral("description"), b.description},
                       {QStringLiteral("shareTotal"), b.shareTotal},
                       {QStringLiteral("startTotal"), double(b.startTotal)},
                       {QStringLiteral("total"), double(b.total)},
                       {QStringLiteral("cost"), number(b.cost)},
                       {QStringLiteral("currency"), b.currency},
                       {QStringLiteral("note"), b.note},
                       {QStringLiteral("components"), components},
                       {QStringLiteral("corrections"), corrections}};
}

} // namespace

QString logHelp()
{
    return LogCli::tr(
        "Aufruf: velmora-cli log [--from DATUM] [--to DATUM] [--recipe NAME] [--colour FARBE] "
        "[--station NAME] [--csv|--json] [--db ORT]\n"
        "\n"
        "Zeigt die Chargen des Mischprotokolls, die neueste zuerst: Nummer, Zeitpunkt, Mischplatz, "
        "Rezeptur, Menge und Kosten.\n"
        "  --from, --to DATUM  nur Chargen von diesem Tag an oder bis zu diesem Tag (JJJJ-MM-TT oder "
        "TT.MM.JJJJ)\n"
        "  --recipe NAME       nur Rezepturen, deren Name NAME enthält\n"
        "  --colour FARBE      nur Chargen mit der Farbe FARBE\n"
        "  --station NAME      nur Chargen dieses Mischplatzes\n"
        "  --csv               eine Zeile je Komponente, durch Semikolon getrennt\n"
        "  --json              jede Charge mit Komponenten und Korrekturen, für Programme");
}

QString usageHelp()
{
    return LogCli::tr("Aufruf: velmora-cli usage [--from DATUM] [--to DATUM] [--csv|--json] [--db ORT]\n"
                      "\n"
                      "Zeigt den Verbrauch jeder Grundfarbe in den Chargen des Mischprotokolls: Gramm, "
                      "Zahl der Chargen und Kosten zu den Preisen beim Mischen. Ohne Preis für einen Teil "
                      "bleibt die Kostenspalte leer.\n"
                      "  --from, --to DATUM  von diesem Tag an, bis zu diesem Tag (JJJJ-MM-TT oder "
                      "TT.MM.JJJJ)\n"
                      "  --csv, --json       Ausgabe für Tabellen oder Programme");
}

// Format and range are checked before open() is called, so a wrong call fails without opening the
// database. JSON and the table list every batch. CSV writes one line per component and repeats the
// batch's fields on each, so a batch without components has no line there.
int log(const Opener &open, const QMap<QString, QString> &options, const QSet<QString> &flags)
{
    const Format format = formatOf(flags);
    const auto [from, to] = rangeOf(options);
    const BatchLog::Filter filter{from, to, options.value(QStringLiteral("--recipe")),
                                  options.value(QStringLiteral("--colour")),
                                  options.value(QStringLiteral("--station"))};
    const std::vector<BatchLog::Batch> batches = BatchLog::list(open(), filter);
    switch (format) {
    case Format::Json: {
        QJsonArray all;
        for (const BatchLog::Batch &b : batches)
            all.append(batchJson(b));
        writeJson(all);
        return 0;
    }
    case Format::Csv:
        csvLine({LogCli::tr("Charge"), LogCli::tr("Zeitpunkt"), LogCli::tr("Mischplatz"),
                 LogCli::tr("Rezeptur"), LogCli::tr("Art"), LogCli::tr("Menge"), LogCli::tr("Kosten"),
                 LogCli::tr("Währung"), LogCli::tr("Position"), LogCli::tr("Farbe"), LogCli::tr("Anteil"),
                 LogCli::tr("Soll"), LogCli::tr("Ist"), LogCli::tr("Quelle"), LogCli::tr("Notiz")});
        for (const BatchLog::Batch &b : batches)
            for (const BatchLog::Component &c : b.components)
                csvLine({QString::number(b.number), BatchLog::timeText(b.time), b.station, b.recipe, b.kind,
                         grams(b.total), money(b.cost), b.currency, QString::number(c.position), c.colour,
                         NumberText::formatGeneral(c.share), grams(c.target), grams(c.poured),
                         BatchLog::sourceCode(c.source), b.note});
        return 0;
    case Format::Text:
        break;
    }
    // Only the table says that nothing was found; JSON prints [] and CSV prints just its header
    // line.
    if (batches.empty()) {
        say(LogCli::tr("Keine Charge im Mischprotokoll."));
        return 0;
    }
    QList<QStringList> rows{{LogCli::tr("Charge"), LogCli::tr("Zeitpunkt"), LogCli::tr("Mischplatz"),
                             LogCli::tr("Menge (g)"), LogCli::tr("Kosten"), LogCli::tr("Rezeptur")}};
    for (const BatchLog::Batch &b : batches)
        rows << QStringList{QString::number(b.number),
                            BatchLog::timeText(b.time),
                            b.station,
                            grams(b.total),
                            b.cost ? money(b.cost) + QLatin1Char(' ') + b.currency : QStringLiteral("-"),
                            QStringLiteral("%1 (%2)").arg(b.recipe, b.kind)};
    // The number, amount and cost columns are right-aligned. The recipe with its kind comes last
    // and is left unpadded.
    CliOutput::printTable(rows, {true, false, false, true, true, false});
    return 0;
}

// Follows the same order as log: the call is checked first, then the database is opened, then the
// days are handed to BatchLog::usage.
int usage(const Opener &open, const QMap<QString, QString> &options, const QSet<QString> &flags)
{
    const Format format = formatOf(flags);
    const auto [from, to] = rangeOf(options);
    const std::vector<BatchLog::Usage> lines = BatchLog::usage(open(), from, to);
    switch (format) {
    case Format::Json: {
        QJsonArray all;
        for (const BatchLog::Usage &u : lines)
            all.append(QJsonObject{{QStringLiteral("colour"), u.colour},
                                   {QStringLiteral("grams"), double(u.grams)},
                                   {QStringLiteral("batches"), u.batches},
                                   {QStringLiteral("cost"), number(u.cost)},
                                   {QStringLiteral("currency"), u.currency},
                                   {QStringLiteral("unpriced"), u.unpriced},
                                   {QStringLiteral("mixedCurrencies"), u.mixedCurrencies}});
        writeJson(all);
        return 0;
    }
    case Format::Csv:
        csvLine({LogCli::tr("Farbe"), LogCli::tr("Gramm"), LogCli::tr("Chargen"), LogCli::tr("Kosten"),
                 LogCli::tr("Währung")});
        for (const BatchLog::Usage &u : lines)
            csvLine({u.colour, grams(u.grams), QString::number(u.batches), money(u.cost), u.currency});
        return 0;
    case Format::Text:
        break;
    }
    if (lines.empty()) {
        say(LogCli::tr("Keine Charge in dieser Zeit."));
        return 0;
    }
    QList<QStringList> rows{
        {LogCli::tr("Farbe"), LogCli::tr("Gramm"), LogCli::tr("Chargen"), LogCli::tr("Kosten")}};
    for (const BatchLog::Usage &u : lines) {
        // A cost is shown with its currency when one is known. When the cost is missing and
        // currencies were mixed, the cell says so; otherwise it says there was no price. JSON
        // keeps the unpriced and mixedCurrencies flags separately.
        QString cost =
            u.cost ? money(u.cost) + (u.currency.isEmpty() ? QString() : QLatin1Char(' ') + u.currency)
            : u.mixedCurrencies ? LogCli::tr("verschiedene Währungen")
                                : LogCli::tr("ohne Preis");
        rows << QStringList{u.colour, grams(u.grams), QString::number(u.batches), cost};
    }
    // Only the gram and batch columns are right-aligned; the cost text varies too much to line up
    // as a number.
    CliOutput::printTable(rows, {false, true, true, false});
    return 0;
}

} // namespace LogCommand
