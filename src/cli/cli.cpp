/*
 * Reads the velmora-cli command line and carries out its commands. run hands the arguments to
 * dispatch, which sets the language from --lang first, parses the arguments into a Call against
 * the table of commands, checks the number of values and calls the command's function. Failures
 * travel as exceptions: a Stop carries a status and a text, any other AppError becomes Failed, and
 * run writes the text to stderr and closes the database connections. Imports, amounts,
 * consumption, print, label, create-db and copy-db are done here; backup, log and scale go to
 * their own namespaces, with an opener that opens the call's database the way openAt does.
 */
#include "cli/cli.h"

#include "cli/backupcommand.h"
#include "cli/logcommand.h"
#include "cli/scalecommand.h"

#include "core/backup/safetycopy.h"
#include "core/calc/amountcalculation.h"
#include "core/calc/inkconsumption.h"
#include "core/calc/jobink.h"
#include "core/database/database.h"
#include "core/database/databasecopy.h"
#include "core/database/serverschema.h"
#include "core/dataset/dataset.h"
#include "core/import/importfile.h"
#include "core/import/importkind.h"
#include "core/import/importrun.h"
#include "core/import/lineimporter.h"
#include "core/report/canlabel.h"
#include "core/report/trrezeptur.h"
#include "core/schema/tables.h"
#include "core/settings/inistore.h"
#include "core/settings/settingkeys.h"
#include "core/settings/startup.h"
#include "core/text/apperror.h"
#include "core/text/dictionary.h"
#include "core/text/languages.h"
#include "core/text/messages.h"
#include "core/text/numbertext.h"
#include "core/views/recipefields.h"
#include "core/views/recipekind.h"
#include "core/views/windowqueries.h"
#include "render/reportpainter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include <unistd.h>

namespace Cli {

namespace {

// The context of the command line's own texts.
class VelmoraCli
{
    Q_DECLARE_TR_FUNCTIONS(VelmoraCli)
};

// Ends the command with a status; the text, when any, goes to stderr.
struct Stop
{
    // Returned by run as the status of the process.
    int status;
    // Written to stderr followed by a line break; an empty text writes nothing.
    QString text;
};

// Each write is flushed at once, so progress on stderr and results on stdout appear in the order
// they were written when both go to one terminal.
void write(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

void say(const QString &line)
{
    write(stdout, line + QLatin1Char('\n'));
}

// How long a slice of an import may take before its lines are committed and the progress
// line moves on; shorter only costs commits.
constexpr std::chrono::milliseconds kImportSlice(200);

// One command: its name, how many values it takes, its options (with and without a value)
// and its help.
struct Command
{
    QString name;
    // dispatch refuses a call whose value count lies outside minValues..maxValues and shows this
    // command's help instead.
    int minValues;
    int maxValues;
    // Options without a value, accepted only for this command.
    QStringList flags;
    // Options that need a value, in addition to the common --db and --lang.
    QStringList valueOptions;
    // Called only when the text is printed, so it is translated in the language set by then.
    std::function<QString()> help;
};

// What the command line says once read.
struct Call
{
    // Null when no value names a command, as in "velmora-cli --help".
    const Command *command = nullptr;
    QStringList values;
    QSet<QString> flags;
    // An option given twice keeps its last value, since QMap::insert replaces.
    QMap<QString, QString> options;
    bool help = false;
};

// Options every command takes.
const QStringList kCommonValueOptions{QStringLiteral("--db"), QStringLiteral("--lang")};

// Calls Startup().localDatabase() to fill the program's own database path into the text.
QString overallHelp()
{
    return VelmoraCli::tr(
               "Aufruf: velmora-cli BEFEHL [ANGABEN] [--db ORT] [--lang de|en]\n"
               "\n"
               "Befehle:\n"
               "  import-recipes DATEI              Rezepturen aus einer Datei einlesen\n"
               "  import-consumption DATEI          Farbverbrauch je Siebgewebe aus einer Datei einlesen\n"
               "  import-prices DATEI               Preise der Grundfarben aus einer Datei einlesen\n"
               "  amounts NAME MENGE                Menge jeder Farbe einer Rezeptur für eine Gesamtmenge\n"
               "  consumption SIEBGEWEBE FLÄCHE     Farbverbrauch in Litern für eine Druckfläche in m²\n"
               "  print (NAME | --all) --pdf DATEI  Rezepturblatt als PDF-Datei\n"
               "  label NAME --total MENGE --pdf DATEI  Etikett für die Dose als PDF-Datei\n"
               "  create-db --db ORT                Tabellen des Programms in einer Datenbank einrichten\n"
               "  copy-db --from ORT --to ORT       alle Daten in eine leere Datenbank kopieren\n"
               "  scale [--connect ORT]             Waage verbinden und ihr Gewicht zeigen\n"
               "  backup [--to DATEI]               Sicherung der Datenbank anlegen\n"
               "  backups                           Sicherungen zeigen\n"
               "  restore DATEI                     Datenbank auf den Stand einer Sicherung zurücksetzen\n"
               "  log [--from DATUM] [--to DATUM]   Chargen des Mischprotokolls zeigen\n"
               "  usage [--from DATUM] [--to DATUM] Verbrauch der Grundfarben in den Chargen\n"
               "\n"
               "Für jeden Befehl:\n"
               "  --db ORT       diese Datenbank statt der des Programms (%1)\n"
               "  --lang de|en   Sprache der Meldungen; sonst die im Programm gewählte\n"
               "  --help         Hilfe zum Befehl\n"
               "\n"
               "Ein ORT ist eine Datei (DATEI oder sqlite:DATEI) oder eine Datenbank auf einem "
               "PostgreSQL-Server (postgres:VERBINDUNG, etwa postgres:service=velmora oder "
               "\"postgres:host=server dbname=velmora\"); das Kennwort steht in ~/.pgpass.\n"
               "\n"
               "Rückgabewert: 0 erledigt, 1 nicht erledigt (die Meldung sagt warum), 2 falscher Aufruf, "
               "fehlende Datei oder Datenbank.")
        .arg(QDir::toNativeSeparators(Startup().localDatabase()));
}

// The flags that choose a kind of recipe.
QStringList recipeKindFlags()
{
    QStringList flags;
    for (const RecipeKind &kind : RecipeKind::all())
        flags << kind.commandLineFlag;
    return flags;
}

// One import command for every kind of import file.
QList<Command> importCommands()
{
    QList<Command> commands;
    // Each import command takes exactly one value, the file. The kind's help text is translated
    // only when printed, under the context "VelmoraCli".
    for (const ImportKind &kind : ImportKind::all())
        commands.append({kind.commandLineName, 1, 1, {}, {}, [help = kind.commandLineHelp] {
                             return QCoreApplication::translate("VelmoraCli", help);
                         }});
    return commands;
}

const QList<Command> &commands()
{
    static const QList<Command> others{
        {QStringLiteral("amounts"),
         2,
         2,
         recipeKindFlags() << QStringLiteral("--json"),
         {},
         [] {
             return VelmoraCli::tr(
                 "Aufruf: velmora-cli amounts NAME MENGE [--own] [--1k|--2k] [--json] [--db ORT]\n"
                 "\n"
                 "Zeigt für die Rezeptur NAME und die Gesamtmenge MENGE je verwendeter Farbe eine "
                 "Zeile: Farbe, Anteil und Menge, so wie das Rezepturfenster sie zeigt.\n"
                 "  --1k, --2k   Standard-Rezepturen dieses Farbsystems (ohne Angabe 1K)\n"
                 "  --own        eigene Rezepturen\n"
                 "  --json       Ausgabe für Programme");
         }},
        {QStringLiteral("consumption"),
         2,
         2,
         {QStringLiteral("--1k"), QStringLiteral("--2k")},
         {QStringLiteral("--prints"), QStringLiteral("--waste"), QStringLiteral("--density")},
         [] {
             return VelmoraCli::tr(
                 "Aufruf: velmora-cli consumption SIEBGEWEBE FLÄCHE [--prints N] [--waste PROZENT] "
                 "[--density KG_JE_L] [--1k|--2k] [--db ORT]\n"
                 "\n"
                 "Zeigt den Farbverbrauch in Litern für eine Druckfläche in m² mit dem gespeicherten "
                 "Siebgewebe, so wie das Fenster \"Farbverbrauch\" ihn zeigt.\n"
                 "Mit --prints oder --waste zeigt es darunter den ganzen Auftrag: Liter für N Drucke mit "
                 "PROZENT Zuschlag und Gramm, aufgerundet auf ganze Gramm, mit der Dichte der Farbe "
                 "(--density, sonst die Vorgabe des Farbsystems aus den Optionen, 1K ohne Angabe).");
         }},
        {QStringLiteral("print"),
         0,
         1,
         recipeKindFlags() << QStringLiteral("--all"),
         {QStringLiteral("--total"), QStringLiteral("--pdf")},
         [] {
             return VelmoraCli::tr(
                 "Aufruf: velmora-cli print (NAME | --all) [--own] [--1k|--2k] [--total MENGE] "
                 "--pdf AUSGABE.pdf [--db ORT]\n"
                 "\n"
                 "Schreibt das Rezepturblatt als PDF-Datei, dieselben Seiten wie die Druckvorschau: "
                 "die Rezeptur NAME oder mit --all jede Rezeptur des Fensters in seiner Reihenfolge.\n"
                 "  --1k, --2k     Standard-Rezepturen dieses Farbsystems (ohne Angabe 1K)\n"
                 "  --own          eigene Rezepturen\n"
                 "  --total MENGE  mit den Mengen für diese Gesamtmenge");
         }},
        {QStringLiteral("label"),
         1,
         1,
         recipeKindFlags(),
         {QStringLiteral("--total"), QStringLiteral("--size"), QStringLiteral("--pdf")},
         [] {
             return VelmoraCli::tr(
                 "Aufruf: velmora-cli label NAME [--1k|--2k|--own] --total MENGE [--size 62x100|100x50|a4] "
                 "--pdf AUSGABE.pdf [--db ORT]\n"
                 "\n"
                 "Schreibt das Etikett für die Dose als PDF-Datei: Rezeptur, Menge, Datum, die Menge jeder "
                 "Farbe und einen QR-Code mit Rezeptur, Menge und Datum. Lange Namen werden umbrochen; was "
                 "nicht auf ein Etikett passt, geht auf dem nächsten weiter.\n"
                 "  --size  Etikettengröße in mm (ohne Angabe 62x100) oder ein A4-Bogen mit 8 Etiketten");
         }},
        {QStringLiteral("create-db"),
         0,
         0,
         {},
         {},
         [] {
             return VelmoraCli::tr(
                 "Aufruf: velmora-cli create-db --db ORT\n"
                 "\n"
                 "Richtet die Tabellen des Programms ein. Auf einem PostgreSQL-Server "
                 "(--db postgres:VERBINDUNG) in einer Datenbank, die der Verwalter des Servers leer "
                 "angelegt hat; sind sie von einem früheren Programmstand schon da, werden sie auf den "
                 "neuesten Stand gebracht. Mit --db DATEI entsteht eine neue Datei ohne Rezepturen; "
                 "eine Datei des Programms wird auf den neuesten Stand gebracht, jede andere bleibt "
                 "unberührt.");
         }},
        {QStringLiteral("copy-db"),
         0,
         0,
         {},
         {QStringLiteral("--from"), QStringLiteral("--to")},
         [] {
             return VelmoraCli::tr(
                 "Aufruf: velmora-cli copy-db --from ORT --to ORT\n"
                 "\n"
                 "Kopiert die Standard-Rezepturen, die eigenen Rezepturen, den Farbverbrauch und die "
                 "Preise aus der Datenbank --from in die Datenbank --to, Zeile für Zeile und jeden Wert "
                 "unverändert, etwa von der Datei eines Mischplatzes auf den Server, den sich mehrere "
                 "teilen. Das Ziel muss leer sein: eine Datei, die es noch nicht gibt, wird angelegt, "
                 "eine leere Datenbank auf dem Server eingerichtet. Es wird alles auf einmal kopiert "
                 "oder nichts; die Quelle wird nur gelesen. Zum Schluss steht je Tabelle die Zahl der "
                 "kopierten Zeilen da.");
         }},
        {QStringLiteral("scale"),
         0,
         0,
         {QStringLiteral("--watch")},
         {QStringLiteral("--connect"), QStringLiteral("--protocol"), QStringLiteral("--baud")},
         ScaleCommand::help},
        {QStringLiteral("backup"), 0, 0, {}, {QStringLiteral("--to")}, BackupCommand::backupHelp},
        {QStringLiteral("backups"), 0, 0, {}, {}, BackupCommand::listHelp},
        {QStringLiteral("restore"), 1, 1, {}, {}, BackupCommand::restoreHelp},
        {QStringLiteral("log"),
         0,
         0,
         {QStringLiteral("--csv"), QStringLiteral("--json")},
         {QStringLiteral("--from"), QStringLiteral("--to"), QStringLiteral("--recipe"),
          QStringLiteral("--colour"), QStringLiteral("--station")},
         LogCommand::logHelp},
        {QStringLiteral("usage"),
         0,
         0,
         {QStringLiteral("--csv"), QStringLiteral("--json")},
         {QStringLiteral("--from"), QStringLiteral("--to")},
         LogCommand::usageHelp},
    };
    // Built once on first use, with the import commands first; the list lives to the end of the
    // program, so the pointers findCommand returns never dangle.
    static const QList<Command> all = importCommands() + others;
    return all;
}

// The match is exact and case-sensitive; an unknown name gives null.
const Command *findCommand(const QString &name)
{
    for (const Command &c : commands())
        if (c.name == name)
            return &c;
    return nullptr;
}

Stop usageError(const QString &text, const Command *command)
{
    // The hint names the command's help when one is known. Example: an unknown option to print
    // reads "Unbekannte Option: --x" followed by "Hilfe: velmora-cli print --help".
    const QString hint = command ? VelmoraCli::tr("Hilfe: velmora-cli %1 --help").arg(command->name)
                                 : VelmoraCli::tr("Hilfe: velmora-cli --help");
    return {Usage, text + QLatin1Char('\n') + hint};
}

bool isOption(const QString &arg)
{
    // A word starting with a single "-", such as "-5", is a value, so a negative total reaches the
    // command.
    return arg.startsWith(QLatin1String("--")) || arg == QLatin1String("-h");
}

bool takesValue(const QString &name, const Command *command)
{
    // Holds for every command, and with no command at all.
    if (kCommonValueOptions.contains(name))
        return true;
    if (command)
        return command->valueOptions.contains(name);
    // While splitting, before the command is known, a word counts as a value option if any command
    // declares it so; "--from x" is then paired with x whatever the command is.
    return std::any_of(commands().begin(), commands().end(),
                       [&name](const Command &c) { return c.valueOptions.contains(name); });
}

// How many of args, from index from on, "--" makes values: as many as the command still
// takes (the command itself first when none is named yet), so that options may follow
// them as anywhere else; all of them when the command is not known.
qsizetype valuesAfterEnd(const QStringList &args, qsizetype from, const QStringList &values)
{
    // With no values yet, the command name is the first word after "--" and is itself counted
    // among the words taken.
    const QString name = values.isEmpty() ? args.value(from) : values.first();
    const Command *command = findCommand(name);
    if (!command)
        return args.size() - from;
    // The 1 stands for the command's name, which is the first entry of values or the word about to
    // become it. Example: "print -- --all" gives values ["print"], open = 1 + 1 - 1 = 1, so only
    // "--all" becomes a value. Example: "-- amounts X 5 --json" gives open = 1 + 2 - 0 = 3, so
    // "--json" stays an option.
    const qsizetype open = 1 + command->maxValues - values.size();
    return std::clamp<qsizetype>(open, 0, args.size() - from);
}

// The command line cut into options (with their values, when given) and values. Options
// may stand anywhere, "--name value" or "--name=value"; "--" ends the options for the
// values that follow it (a recipe named "--all"), and options may come after those.
// Values that begin with a single "-" (a negative total) are values.
struct Words
{
    QList<std::pair<QString, std::optional<QString>>> options;
    QStringList values;
};

Words split(const QStringList &args)
{
    Words words;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--")) {
            // Without a known command everything after "--" is a value, and parse then reports the
            // unknown command.
            const qsizetype taken = valuesAfterEnd(args, i + 1, words.values);
            words.values += args.mid(i + 1, taken);
            // The taken words are skipped here; the loop's own increment moves past the last of
            // them.
            i += taken;
            continue;
        }
        if (!isOption(arg)) {
            words.values << arg;
            continue;
        }
        // Split at the first "=": "--total=" gives an empty value that is present, and a flag
        // written "--json=x" keeps its value, which parse refuses.
        if (const qsizetype eq = arg.indexOf(QLatin1Char('=')); eq > 0)
            words.options.append({arg.left(eq), arg.mid(eq + 1)});
        else if (takesValue(arg, nullptr) && i + 1 < args.size())
            words.options.append({arg, args.at(++i)});
        else
            words.options.append({arg, std::nullopt});
    }
    return words;
}

Call parse(const QStringList &args)
{
    Call call;
    // The values are copied out, so the command's name can be removed from them.
    auto [options, values] = split(args);
    if (!values.isEmpty()) {
        // Only the first value can name a command; the remaining values belong to it.
        call.command = findCommand(values.first());
        if (!call.command)
            throw usageError(VelmoraCli::tr("Unbekannter Befehl: %1").arg(values.first()), nullptr);
        values.removeFirst();
    }
    // Options are checked only after the command is known: with no command only --help, -h, --db
    // and --lang pass, so "velmora-cli --json" is an unknown option.
    for (const auto &[name, value] : options) {
        if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
            call.help = true;
        } else if (call.command && call.command->flags.contains(name)) {
            if (value)
                throw usageError(VelmoraCli::tr("Die Option %1 nimmt keinen Wert.").arg(name), call.command);
            call.flags.insert(name);
        } else if (takesValue(name, call.command)) {
            if (!value)
                throw usageError(VelmoraCli::tr("Zur Option %1 fehlt der Wert.").arg(name), call.command);
            call.options.insert(name, *value);
        } else {
            throw usageError(VelmoraCli::tr("Unbekannte Option: %1").arg(name), call.command);
        }
    }
    call.values = values;
    return call;
}

// The language of the texts: --lang, else the one chosen in the program, else German.
void setLanguage(Dictionary &dictionary, const QString &option)
{
    // An empty option stands for the language chosen in the program; a name Startup does not know
    // gives no index and is a wrong call.
    const std::optional<int> index = Startup().language(option);
    if (!index)
        throw usageError(VelmoraCli::tr("Unbekannte Sprache: %1 (de oder en)").arg(option), nullptr);
    try {
        dictionary.setLanguage(*index);
    } catch (const AppError &e) {
        // German is in force; the work goes on in it.
        write(stderr, e.text() + QLatin1Char('\n'));
    }
}

// Opens the database at where the way the program does (its checks, its busy timeout),
// never creating a file: a missing one is a wrong call. A server that cannot be reached or
// refuses is a failure; its message shows no password.
QSqlDatabase openAt(const Database::Location &where, const QString &name, bool reading)
{
    // Decided before the open: a file that is not there makes the failure status Usage, while any
    // other failure to open, a server's included, is Failed.
    const bool missing = where.kind == Database::Location::Kind::File && !QFileInfo::exists(where.target);
    try {
        return reading ? Database::openForReading(where, name) : Database::open(where, name);
    } catch (const AppError &e) {
        throw Stop{missing ? Usage : Failed, e.text()};
    }
}

// A location named by option on the command line. A password there would be readable by
// every user of the machine in the process list while the job runs: it is refused, as the
// settings refuse it, and never repeated.
Database::Location locationOf(const Call &call, const QString &option)
{
    // Called only for options that are present, so the parsed text is the user's.
    const Database::Location where = Database::Location::parse(call.options.value(option));
    if (where.kind == Database::Location::Kind::Server && Database::holdsPassword(where.target))
        throw usageError(VelmoraCli::tr("Die Angabe zu %1 enthält ein Passwort; es wird nicht verwendet, "
                                        "denn auf der Befehlszeile kann jeder Benutzer dieses Rechners "
                                        "es lesen. Das Passwort gehört in die Datei ~/.pgpass, in die "
                                        "Umgebungsvariable PGPASSWORD oder in eine Dienstdatei "
                                        "(pg_service.conf).")
                             .arg(option),
                         call.command);
    return where;
}

// The --db of the call, else the program's own database: the server its settings choose
// (a nightly import goes where the stations read), else its file.
Database::Location locationOf(const Call &call)
{
    // --db wins over the settings; a settings file that cannot give a location ends the call as
    // Failed.
    if (call.options.contains(QStringLiteral("--db")))
        return locationOf(call, QStringLiteral("--db"));
    try {
        return Startup().database();
    } catch (const AppError &e) {
        throw Stop{Failed, e.text()};
    }
}

QSqlDatabase openDatabase(const Call &call)
{
    // Opens under the program's default connection name for writing. amounts, consumption, print
    // and label ignore the handle returned: the DataSets they open afterwards are given no
    // connection here.
    return openAt(locationOf(call), Database::connectionName(), false);
}

double totalOf(const QString &text)
{
    try {
        // Read with the system's decimal separator, set in dispatch before parsing; a text that is
        // not a number is a wrong call carrying NumberText's message.
        return NumberText::toDouble(text);
    } catch (const AppError &e) {
        throw Stop{Usage, e.text()};
    }
}

// The kind its flag chooses; the 1K standard recipes without one.
const RecipeKind &recipeKind(const Call &call)
{
    const RecipeKind *chosen = nullptr;
    for (const RecipeKind &kind : RecipeKind::all()) {
        if (!call.flags.contains(kind.commandLineFlag))
            continue;
        // A second kind flag is refused: "--own --2k" is a wrong call.
        if (chosen)
            throw usageError(VelmoraCli::tr("Nur eine der Optionen --own, --1k, --2k."), call.command);
        chosen = &kind;
    }
    return chosen ? *chosen : RecipeKind::of(RecipeKind::Id::Standard1K);
}

// The recipe rows of the window of kind, at the recipe named name (the first in the
// window's order whose name matches without regard to case).
void findRecipe(DataSet &rows, const RecipeKind &kind, const QString &name)
{
    // Declared, set up, made read-only and opened in the window's order, so locate finds the first
    // match as the window would.
    RecipeFields::declare(rows);
    WindowQueries::setUpRecipes(rows, kind);
    rows.setReadOnly(true);
    rows.open();
    // A missing recipe is Failed rather than Usage: the call itself was well formed.
    if (!rows.locate(Tables::Recipe::name(), name, DataSet::CaseInsensitive))
        throw Stop{Failed, VelmoraCli::tr("Die Rezeptur %1 gibt es nicht.").arg(name)};
}

int importFile(const Call &call, const ImportKind &kind)
{
    const QString path = call.values.at(0);
    // Checked before the database is opened, so a wrong path leaves the database closed.
    if (!QFileInfo(path).isFile())
        throw Stop{Usage, Messages::text(kind.fileMissing, path)};
    const QSqlDatabase db = openDatabase(call);
    ImportFile file;
    try {
        file = ImportFile::read(path);
    } catch (const AppError &e) {
        throw Stop{Failed, e.text()};
    }
    // The importer works on the same connection the import run writes through.
    const std::unique_ptr<LineImporter> importer = kind.importer(db);
    ImportRun run(std::move(file), *importer);

    // A progress line only where someone reads it: a terminal, never a pipe or a log file.
    const bool terminal = isatty(STDERR_FILENO) == 1;
    int current = 0;
    const auto clearProgress = [terminal] {
        if (terminal)
            write(stderr, QStringLiteral("\r\033[K"));
    };
    try {
        while (!run.atEnd()) {
            // The callback keeps the number of the line reached; returning true lets the slice go
            // on.
            run.step(kImportSlice, [&current](int number, int) {
                current = number;
                return true;
            });
            // Rewritten in place after each slice, not each line: carriage return, the text, then
            // erase to the end of the line.
            if (terminal && current > 0)
                write(stderr, QStringLiteral("\r") + Messages::text(kind.reading, current, run.total()) +
                                  QStringLiteral("\033[K"));
        }
    } catch (const AppError &e) {
        // The progress line is erased first, so the error starts on a clean line.
        clearProgress();
        // stopMessage builds the text from the error; lines committed in earlier slices stay in
        // the database.
        throw Stop{Failed, run.stopMessage(e.text())};
    }
    clearProgress();
    say(Messages::text(kind.done));
    return Done;
}

// An amount for --json: its number, or null where there is none or where it is beyond what a
// JSON number holds (shares and total near the top of the double range); the text beside it
// always says what the window shows.
QJsonValue amountValue(const QString &text)
{
    // An empty amount text is a component with no amount; it becomes null instead of failing to
    // read.
    if (text.isEmpty())
        return QJsonValue();
    try {
        return NumberText::toDouble(text);
    } catch (const AppError &) {
        // The text is our own formatting of a finite amount: only its size can fail.
        return QJsonValue();
    }
}

int amounts(const Call &call)
{
    const RecipeKind &kind = recipeKind(call);
    const QString &name = call.values.at(0);
    const QString &totalText = call.values.at(1);
    // Read before the database is opened, so a total that is not a number fails as a wrong call
    // with nothing opened.
    const double total = totalOf(totalText);
    openDatabase(call);
    DataSet rows;
    findRecipe(rows, kind, name);
    // One amount text per component, index i for component i + 1, worked out the way the recipe
    // window shows them.
    const AmountCalculation::Amounts amounts = AmountCalculation::forRecipe(rows, total);
    // As many components as the kind's window shows.
    const int shown = kind.components;
    const bool json = call.flags.contains(QStringLiteral("--json"));
    QJsonArray components;
    for (int i = 0; i < shown; ++i) {
        const QString colour = rows.fieldByName(Tables::Recipe::colour(i + 1)).asString();
        const DataField &share = rows.fieldByName(Tables::Recipe::share(i + 1));
        // Only components with neither colour nor share are left out; a share without a colour is
        // still shown.
        if (colour.isEmpty() && share.isNull())
            continue;
        const QString amount = amounts[size_t(i)];
        if (!json) {
            // Columns as the boxes line up: colour, share, amount; nothing trails.
            QString line = QStringLiteral("%1  %2  %3")
                               .arg(colour.leftJustified(10), share.displayText().rightJustified(8), amount);
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
            say(line);
            continue;
        }
        QJsonObject c;
        c.insert(QStringLiteral("component"), i + 1);
        c.insert(QStringLiteral("colour"), colour);
        c.insert(QStringLiteral("share"), share.isNull() ? QJsonValue() : QJsonValue(share.asDouble()));
        c.insert(QStringLiteral("shareText"), share.displayText());
        // Both amount fields use the trimmed text, so padding from the formatting never reaches
        // the JSON.
        c.insert(QStringLiteral("amount"), amountValue(amount.trimmed()));
        c.insert(QStringLiteral("amountText"), amount.trimmed());
        components.append(c);
    }
    if (json) {
        QJsonObject out;
        out.insert(QStringLiteral("recipe"), rows.fieldByName(Tables::Recipe::name()).asString());
        out.insert(QStringLiteral("description"), rows.fieldByName(Tables::Recipe::description()).asString());
        // The number read from the command line, not its text.
        out.insert(QStringLiteral("total"), total);
        out.insert(QStringLiteral("components"), components);
        write(stdout, QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Indented)));
    }
    return Done;
}

// The job the call asks for with --prints, --waste or --density, and the ink's density;
// none without them. Read before anything is printed: a wrong one is a wrong call.
struct JobCall
{
    // Filled by JobInk::read from --prints and --waste, with the settings' defaults for whatever
    // is missing.
    JobInk::Job job;
    double density = JobInk::kDefaultDensity;
};

std::optional<JobCall> jobOf(const Call &call)
{
    // Without any of the three options there is no job, and consumption prints only the litres for
    // the area.
    if (!call.options.contains(QStringLiteral("--prints")) &&
        !call.options.contains(QStringLiteral("--waste")) &&
        !call.options.contains(QStringLiteral("--density")))
        return std::nullopt;
    // --2k only chooses which density setting is the default; --1k together with it is refused.
    const bool twoK = call.flags.contains(QStringLiteral("--2k"));
    if (twoK && call.flags.contains(QStringLiteral("--1k")))
        throw usageError(VelmoraCli::tr("Nur eine der Optionen --1k, --2k."), call.command);
    // Read from the program's settings file without writing to it.
    const std::unique_ptr<IniStore> store = IniStore::readOnly(Startup().iniFile());
    const auto setting = [&store](SettingKeys::Key key) { return SettingKeys::read(*store, key); };
    JobCall out;
    try {
        double defaultWaste = 0;
        // A blank waste setting means no waste; a setting that is not a number fails below as a
        // wrong call.
        if (const QString waste = setting(SettingKeys::ZuschlagVorgabe).toString();
            !waste.trimmed().isEmpty())
            defaultWaste = NumberText::toDouble(waste);
        out.job = JobInk::read(call.options.value(QStringLiteral("--prints")),
                               call.options.value(QStringLiteral("--waste")),
                               std::max(1, setting(SettingKeys::DruckeVorgabe).toInt()), defaultWaste);
        QString density = call.options.value(QStringLiteral("--density"));
        if (density.trimmed().isEmpty())
            density = setting(twoK ? SettingKeys::Dichte2K : SettingKeys::Dichte1K).toString();
        // A density text that readDensity cannot use gives the built-in default, not an error.
        out.density = JobInk::readDensity(density).value_or(JobInk::kDefaultDensity);
    } catch (const AppError &e) {
        // Any AppError here becomes a wrong call, one raised by a bad setting as well as one from
        // the options.
        throw usageError(e.text(), call.command);
    }
    return out;
}

// The whole job under the consumption of one print: its litres and, through the ink's
// density, its grams, up to the next whole gram.
void sayJob(const JobCall &call, long double perPrint)
{
    // Works on the unrounded consumption of one print; only the grams are rounded, in wholeGrams.
    const long double litres = JobInk::litres(perPrint, call.job);
    const long double grams = JobInk::grams(litres, call.density);
    say(VelmoraCli::tr("Auftrag: %1 Drucke, %2 % Zuschlag")
            .arg(call.job.prints)
            .arg(NumberText::formatGeneral(call.job.wastePercent)));
    say(VelmoraCli::tr("Liter: %1").arg(NumberText::formatAmount(litres).trimmed()));
    say(VelmoraCli::tr("Gramm: %1 (Dichte %2 kg/l)")
            .arg(JobInk::wholeGrams(grams))
            .arg(NumberText::formatAmount(call.density).trimmed()));
}

int consumption(const Call &call)
{
    const QString &mesh = call.values.at(0);
    const QString &areaText = call.values.at(1);
    // The area is checked before the database is touched, as a wrong call.
    if (!areaText.isEmpty())
        totalOf(areaText);
    const std::optional<JobCall> job = jobOf(call);
    openDatabase(call);
    DataSet rows;
    WindowQueries::setUpConsumption(rows);
    rows.open();
    if (!rows.locate(Tables::Consumption::mesh(), mesh, DataSet::CaseInsensitive))
        throw Stop{Failed, VelmoraCli::tr("Das Siebgewebe %1 gibt es nicht.").arg(mesh)};
    // nullopt means an area not above 0, an empty text means no consumption is set; each leads to
    // its own message below.
    std::optional<QString> result;
    try {
        result = InkConsumption::forRow(areaText, rows);
    } catch (const AppError &e) {
        // A raised error comes from the area text, so it is a wrong call.
        throw Stop{Usage, e.text()};
    }
    if (!result)
        throw usageError(VelmoraCli::tr("Die Druckfläche muss größer als 0 sein."), call.command);
    // The window's box stays empty: there is nothing to print, and no number is no success.
    if (result->isEmpty())
        throw Stop{Failed,
                   VelmoraCli::tr(
                       "Für das Siebgewebe %1 ist kein Verbrauch bestimmt (Verbrauch oder Druckfläche 0).")
                       .arg(rows.fieldByName(Tables::Consumption::mesh()).asString())};
    say(result->trimmed());
    if (job)
        sayJob(*job, InkConsumption::exactForRow(areaText, rows).value_or(0));
    return Done;
}

int print(const Call &call)
{
    const RecipeKind &kind = recipeKind(call);
    const bool all = call.flags.contains(QStringLiteral("--all"));
    // Exactly one of NAME and --all: both, or neither, is a wrong call.
    if (all == !call.values.isEmpty())
        throw usageError(VelmoraCli::tr("Bitte eine Rezeptur nennen oder --all angeben."), call.command);
    const QString out = call.options.value(QStringLiteral("--pdf"));
    if (out.isEmpty())
        throw usageError(VelmoraCli::tr("Bitte mit --pdf die Ausgabedatei angeben."), call.command);
    // Read from the option's text, empty when --total is not given.
    const SheetTotal total = SheetTotal::read(call.options.value(QStringLiteral("--total")));
    // A total that is not a number fails before anything is read, as in the print dialog.
    try {
        // Called only to find out whether the total reads; its value is not kept.
        total.value();
    } catch (const AppError &e) {
        throw Stop{Usage, e.text()};
    }
    openDatabase(call);

    // The rows outlive the report that walks them.
    DataSet rows;
    TRRezeptur report;
    report.setTotal(total);
    // With --all the report walks the window's rows itself, starting at the first.
    if (all) {
        RecipeFields::declare(rows);
        WindowQueries::setUpRecipes(rows, kind);
        rows.setReadOnly(true);
        rows.open();
        rows.first();
        report.setDataSet(&rows);
    } else {
        // For one recipe the report's own query is selected by the stored name, not the typed one,
        // since locate ignored case.
        findRecipe(rows, kind, call.values.at(0));
        WindowQueries::selectRecipe(*report.ADOQuery1, kind,
                                    rows.fieldByName(Tables::Recipe::name()).asString());
    }
    // writePdf hands its text measure to preparePages and returns the pages laid out with it.
    const Report::Pages pages = ReportPainter::writePdf(
        out, [&report](const Report::TextMeasure &measure) { return report.preparePages(measure); });
    // The report no longer points at rows before the two go out of scope.
    report.setDataSet(nullptr);
    say(VelmoraCli::tr("%1 Seite(n) nach %2 geschrieben.")
            .arg(pages.pages.size())
            .arg(QDir::toNativeSeparators(QFileInfo(out).absoluteFilePath())));
    return Done;
}

int label(const Call &call)
{
    const RecipeKind &kind = recipeKind(call);
    const QString out = call.options.value(QStringLiteral("--pdf"));
    if (out.isEmpty())
        throw usageError(VelmoraCli::tr("Bitte mit --pdf die Ausgabedatei angeben."), call.command);
    if (!call.options.contains(QStringLiteral("--total")))
        throw usageError(VelmoraCli::tr("Bitte mit --total die Menge angeben."), call.command);
    const double total = totalOf(call.options.value(QStringLiteral("--total")));
    // Written as a negation so that a total that is not a number (NaN) is refused along with 0 and
    // negatives.
    if (!(total > 0))
        throw usageError(VelmoraCli::tr("Die Menge muss größer als 0 sein."), call.command);
    const QString sizeCode = call.options.value(QStringLiteral("--size"), QStringLiteral("62x100"));
    const std::optional<CanLabel::Size> size = CanLabel::sizeOf(sizeCode);
    if (!size)
        throw usageError(VelmoraCli::tr("Unbekannte Größe: %1 (62x100, 100x50 oder a4)").arg(sizeCode),
                         call.command);
    openDatabase(call);
    DataSet rows;
    findRecipe(rows, kind, call.values.at(0));
    CanLabel::Data data;
    data.recipe = rows.fieldByName(Tables::Recipe::name()).asString();
    data.kind = kind.logCode;
    data.total = total;
    data.date = QDate::currentDate();
    // The exact amounts, not the shown texts: the label is laid out from the numbers.
    const AmountCalculation::ExactAmounts amounts = AmountCalculation::exactForRecipe(rows, total);
    // A component without an amount is left off the label; colours are trimmed of padding.
    for (int i = 0; i < kind.components; ++i)
        if (amounts[size_t(i)])
            data.components.push_back(
                {rows.fieldByName(Tables::Recipe::colour(i + 1)).asString().trimmed(), *amounts[size_t(i)]});
    const Report::Pages pages = ReportPainter::writePdf(
        out, [&](const Report::TextMeasure &measure) { return CanLabel::layOut(data, *size, measure); });
    say(VelmoraCli::tr("%1 Seite(n) nach %2 geschrieben.")
            .arg(pages.pages.size())
            .arg(QDir::toNativeSeparators(QFileInfo(out).absoluteFilePath())));
    return Done;
}

int createDb(const Call &call)
{
    // --db is required, so create-db never touches the program's own database unasked.
    if (!call.options.contains(QStringLiteral("--db")))
        throw usageError(
            VelmoraCli::tr("Bitte mit --db angeben, wo die Tabellen eingerichtet werden sollen."),
            call.command);
    const Database::Location where = locationOf(call);
    if (where.kind == Database::Location::Kind::Server) {
        // Opening a server's database sets its tables up or brings them up to date.
        const QSqlDatabase db = openAt(where, Database::connectionName(), false);
        say(VelmoraCli::tr("Die Tabellen von Velmora sind eingerichtet (Version %1).")
                .arg(ServerSchema::version(db)));
        return Done;
    }
    const QString shown = QDir::toNativeSeparators(where.shown());
    if (!QFileInfo::exists(where.target)) {
        try {
            Database::createFile(where.target);
        } catch (const AppError &e) {
            throw Stop{Failed, e.text()};
        }
        say(VelmoraCli::tr("Die Datenbank %1 ist angelegt.").arg(shown));
        return Done;
    }
    // Any file but one of the program's is refused as it is when opened.
    QSqlDatabase db = openAt(where, Database::connectionName(), false);
    // UpToDate and Done both report success; Failed leaves the switch for the message about a
    // lock.
    switch (Database::migrate(db)) {
    case Database::Migration::UpToDate:
    case Database::Migration::Done:
        say(VelmoraCli::tr("Die Datenbank %1 ist auf dem neuesten Stand.").arg(shown));
        return Done;
    case Database::Migration::ReadOnly:
        throw Stop{Failed, VelmoraCli::tr("Die Datenbank %1 ist schreibgeschützt; die Tabellen, die ihr "
                                          "fehlen, können nicht eingerichtet werden.")
                               .arg(shown)};
    case Database::Migration::Damaged:
        throw Stop{Failed, VelmoraCli::tr("Die Datenbank %1 ist beschädigt.").arg(shown)};
    case Database::Migration::Failed:
        break;
    }
    throw Stop{Failed, VelmoraCli::tr("Die Tabellen, die der Datenbank %1 fehlen, können nicht eingerichtet "
                                      "werden; sie ist vielleicht von einem anderen Programm gesperrt.")
                           .arg(shown)};
}

// The connections of a copy, closed whichever way it ends.
class CopyConnections
{
public:
    // Names apart from the program's default connection, so the source and the target can be open
    // together.
    static QString source() { return QStringLiteral("velmora-copy-source"); }
    static QString target() { return QStringLiteral("velmora-copy-target"); }
    // Closes both on every way out of copyDb, thrown errors included.
    ~CopyConnections()
    {
        Database::close(source());
        Database::close(target());
    }
};

int copyDb(const Call &call)
{
    // The two ends are named by --from and --to; --db is refused rather than silently ignored.
    if (call.options.contains(QStringLiteral("--db")))
        throw usageError(VelmoraCli::tr("copy-db nimmt --from und --to statt --db."), call.command);
    const QString fromText = call.options.value(QStringLiteral("--from"));
    const QString toText = call.options.value(QStringLiteral("--to"));
    if (fromText.isEmpty() || toText.isEmpty())
        throw usageError(VelmoraCli::tr("Bitte mit --from die Quelle und mit --to das Ziel angeben."),
                         call.command);
    const Database::Location from = locationOf(call, QStringLiteral("--from"));
    const Database::Location to = locationOf(call, QStringLiteral("--to"));
    using Kind = Database::Location::Kind;
    // Decided before anything is opened or created; dropNewFile relies on it to remove only a file
    // this call made.
    const bool toNewFile = to.kind == Kind::File && !QFileInfo::exists(to.target);
    // Compared only when the target exists, since canonicalFilePath of a missing file is empty.
    // Example: "a.db" and "./a.db" give the same canonical path and are refused.
    if (from.kind == Kind::File && to.kind == Kind::File && !toNewFile &&
        QFileInfo(from.target).canonicalFilePath() == QFileInfo(to.target).canonicalFilePath())
        throw usageError(VelmoraCli::tr("Quelle und Ziel sind dieselbe Datei."), call.command);

    // Declared before the opens, so the connections it names close after everything else in the
    // call.
    CopyConnections connections;
    // The source first: a source that is not there leaves no new file behind.
    const QSqlDatabase source = openAt(from, CopyConnections::source(), true);
    if (toNewFile) {
        try {
            Database::createFile(to.target);
        } catch (const AppError &e) {
            throw Stop{Failed, e.text()};
        }
    }
    const bool terminal = isatty(STDERR_FILENO) == 1;
    const auto clearProgress = [terminal] {
        if (terminal)
            write(stderr, QStringLiteral("\r\033[K"));
    };
    // A file made for the copy goes again with a copy that failed: the next try starts anew.
    const auto dropNewFile = [&to, toNewFile] {
        if (!toNewFile)
            return;
        Database::close(CopyConnections::target());
        QFile::remove(to.target);
    };
    QList<DatabaseCopy::Copied> copied;
    try {
        const QSqlDatabase target = openAt(to, CopyConnections::target(), false);
        // An existing target file gets a safety copy before the copy writes into it; a new file or
        // a server does not.
        if (to.kind == Kind::File && !toNewFile)
            SafetyCopy::beforeChange(target, SafetyCopy::Reason::CopyInto);
        copied =
            DatabaseCopy::copy(source, target, [terminal](const QString &table, qint64 done, qint64 total) {
                // Not for every row: the terminal would be slower than the copy.
                if (terminal && (done % 250 == 0 || done == total))
                    write(stderr, QStringLiteral("\r") +
                                      VelmoraCli::tr("%1: %2 von %3 Zeilen").arg(table).arg(done).arg(total) +
                                      QStringLiteral("\033[K"));
            });
    } catch (const Stop &) {
        clearProgress();
        dropNewFile();
        throw;
    } catch (const AppError &e) {
        clearProgress();
        dropNewFile();
        throw Stop{Failed, e.text()};
    }
    clearProgress();
    for (const DatabaseCopy::Copied &c : std::as_const(copied))
        say(VelmoraCli::tr("%1: %2 Zeile(n)").arg(c.table).arg(c.rows));
    say(VelmoraCli::tr("Die Daten sind nach %1 kopiert.").arg(QDir::toNativeSeparators(to.shown())));
    return Done;
}

int dispatch(const QStringList &args)
{
    // The language first, so that even a wrong call is answered in it.
    Dictionary dictionary(Languages::folder(QCoreApplication::applicationDirPath()));
    QString lang;
    // A first split, before parse, takes --lang so that even parse's errors are answered in that
    // language; "--lang" without a value leaves lang empty, which means the program's language.
    for (const auto &[name, value] : split(args).options)
        if (name == QLatin1String("--lang") && value)
            lang = *value;
    setLanguage(dictionary, lang);
    // Numbers are read and shown with the system's separator, as in the program.
    NumberText::initFromSystemLocale();

    const Call call = parse(args);
    // No command: with --help the overall help is a success on stdout, without it the same text
    // goes to stderr with status Usage.
    if (!call.command) {
        if (call.help) {
            say(overallHelp());
            return Done;
        }
        throw Stop{Usage, overallHelp()};
    }
    if (call.help) {
        say(call.command->help());
        return Done;
    }
    // Example: "amounts X" with one value against a minimum of two prints amounts' help as a wrong
    // call.
    if (call.values.size() < call.command->minValues || call.values.size() > call.command->maxValues)
        throw usageError(call.command->help(), nullptr);

    const QString &name = call.command->name;
    // Import kinds are matched first, through their command names.
    if (const ImportKind *kind = ImportKind::byCommand(name))
        return importFile(call, *kind);
    if (name == QLatin1String("amounts"))
        return amounts(call);
    if (name == QLatin1String("consumption"))
        return consumption(call);
    if (name == QLatin1String("create-db"))
        return createDb(call);
    if (name == QLatin1String("label"))
        return label(call);
    if (name == QLatin1String("copy-db"))
        return copyDb(call);
    if (name == QLatin1String("backup") || name == QLatin1String("backups") ||
        name == QLatin1String("restore")) {
        // Honours the reading flag each backup command passes.
        const BackupCommand::Opener open = [&call](bool reading) {
            return openAt(locationOf(call), Database::connectionName(), reading);
        };
        try {
            if (name == QLatin1String("backup"))
                return BackupCommand::backup(open, call.options.value(QStringLiteral("--to")));
            if (name == QLatin1String("backups"))
                return BackupCommand::list(open);
            return BackupCommand::restore(open, call.values.at(0));
        } catch (const BackupCommand::WrongCall &e) {
            throw usageError(e.text(), call.command);
        }
    }
    if (name == QLatin1String("log") || name == QLatin1String("usage")) {
        // The log commands always open for reading.
        const LogCommand::Opener open = [&call] {
            return openAt(locationOf(call), Database::connectionName(), true);
        };
        try {
            return name == QLatin1String("log") ? LogCommand::log(open, call.options, call.flags)
                                                : LogCommand::usage(open, call.options, call.flags);
        } catch (const LogCommand::WrongCall &e) {
            throw usageError(e.text(), call.command);
        }
    }
    if (name == QLatin1String("scale")) {
        try {
            return ScaleCommand::run(call.options, call.flags.contains(QStringLiteral("--watch")));
        } catch (const ScaleCommand::WrongCall &e) {
            throw usageError(e.text(), call.command);
        }
    }
    // Every other name in the table is handled above, so the only command left is print.
    return print(call);
}

} // namespace

bool needsPainting(const QStringList &args)
{
    // Uses only split, which raises nothing: a call with unknown options still gets an answer.
    const Words words = split(args);
    for (const auto &[name, value] : words.options)
        if (name == QLatin1String("--help") || name == QLatin1String("-h"))
            return false;
    // True only for print and label, and false when help is asked for anywhere on the line.
    return words.values.value(0) == QLatin1String("print") || words.values.value(0) == QLatin1String("label");
}

int run(const QStringList &args)
{
    int status = Done;
    try {
        status = dispatch(args);
    } catch (const Stop &stop) {
        if (!stop.text.isEmpty())
            write(stderr, stop.text + QLatin1Char('\n'));
        status = stop.status;
    } catch (const AppError &e) {
        write(stderr, e.text() + QLatin1Char('\n'));
        status = Failed;
    }
    // Runs after a normal return, a Stop or an AppError alike.
    Database::close();
    return status;
}

} // namespace Cli
