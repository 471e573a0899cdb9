/*
 * Carries out the three safety-copy commands of the command line: making a copy, listing the
 * copies with what each holds, and putting a copy in place of the database. Each command gets its
 * database through the caller's Opener, asking for read access in backup and list and for write
 * access only in restore. A call that cannot be carried out as written raises WrongCall; failures
 * of the copy or restore work arrive as AppError from SafetyCopy, BackupFile and Restore. Paths in
 * messages are shown absolute with the platform's separators.
 */
#include "cli/backupcommand.h"

#include "cli/output.h"

#include "core/backup/backupfile.h"
#include "core/backup/restore.h"
#include "core/backup/safetycopy.h"
#include "core/text/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace BackupCommand {

namespace {

// Holds nothing but the translation context, so tr() looks these texts up under "BackupCli".
class BackupCli
{
    Q_DECLARE_TR_FUNCTIONS(BackupCli)
};

// Works for paths that do not exist yet, such as the target of --to: QFileInfo resolves against
// the working directory without touching the file.
QString shown(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

using CliOutput::printTable;
using CliOutput::say;

} // namespace

// Printed for backup --help, and by the command line when a call has the wrong number of values.
QString backupHelp()
{
    return BackupCli::tr("Aufruf: velmora-cli backup [--to DATEI] [--db ORT]\n"
                         "\n"
                         "Legt eine Sicherung der Datenbank an, während das Programm weiterläuft: im Ordner "
                         "\"Sicherungen\" neben der Datei der Datenbank (bei einem Server im Datenordner "
                         "dieses Mischplatzes), oder mit --to in der neuen Datei DATEI, die es noch nicht "
                         "geben darf. Eine Sicherung ist eine Datei von Velmora, die auch mit --db gelesen "
                         "werden kann.");
}

QString listHelp()
{
    return BackupCli::tr("Aufruf: velmora-cli backups [--db ORT]\n"
                         "\n"
                         "Zeigt die Sicherungen im Ordner \"Sicherungen\", die neueste zuerst: wann und "
                         "warum jede angelegt wurde, ihre Größe und wie viele 1K-, 2K- und eigene "
                         "Rezepturen und Farbverbrauchsdaten sie enthält.");
}

QString restoreHelp()
{
    return BackupCli::tr("Aufruf: velmora-cli restore DATEI [--db ORT]\n"
                         "\n"
                         "Setzt die Datenbank auf den Stand der Sicherung DATEI zurück (ein Pfad oder der "
                         "Name einer Sicherung, wie velmora-cli backups ihn zeigt). Eine beschädigte Datei "
                         "oder eine, die keine Datenbank von Velmora ist, wird abgelehnt, bevor sich etwas "
                         "ändert. Vorher wird der jetzige Stand gesichert; die Tabellen werden auf einmal "
                         "ersetzt oder gar nicht.");
}

// The existence check on to comes before the database is opened, so an existing file is refused as
// a wrong call with the database untouched. Without to, SafetyCopy::make chooses the file in the
// copies' folder and returns its path, which is what gets reported.
int backup(const Opener &open, const QString &to)
{
    if (!to.isEmpty() && QFileInfo::exists(to))
        throw WrongCall(
            BackupCli::tr("Die Datei %1 ist schon vorhanden; eine Sicherung wird nur in eine neue Datei "
                          "geschrieben.")
                .arg(shown(to)));
    // Opened for reading: a copy only reads the database.
    const QSqlDatabase db = open(true);
    QString path = to;
    if (to.isEmpty())
        path = SafetyCopy::make(db, SafetyCopy::Reason::Manual);
    else
        SafetyCopy::write(db, to);
    say(BackupCli::tr("Die Sicherung ist angelegt: %1").arg(shown(path)));
    return 0;
}

int list(const Opener &open)
{
    // The folder is derived from the open database, so --db changes which copies are listed.
    const QString folder = SafetyCopy::folderOf(open(true));
    const QList<SafetyCopy::Copy> copies = SafetyCopy::list(folder);
    if (copies.isEmpty()) {
        say(BackupCli::tr("In %1 gibt es keine Sicherungen.").arg(QDir::toNativeSeparators(folder)));
        return 0;
    }
    say(BackupCli::tr("Sicherungen in %1:").arg(QDir::toNativeSeparators(folder)));
    QList<QStringList> rows{{BackupCli::tr("Angelegt"), BackupCli::tr("Anlass"), BackupCli::tr("Größe"),
                             BackupCli::tr("1K"), BackupCli::tr("2K"), BackupCli::tr("Eigene"),
                             BackupCli::tr("Farbverbrauch"), BackupCli::tr("Datei")}};
    for (const SafetyCopy::Copy &c : copies) {
        QStringList row{SafetyCopy::timeText(c.made), SafetyCopy::reasonText(c.reason),
                        SafetyCopy::sizeText(c.size)};
        // A copy that fails the check still gets a row: four dashes in place of the counts and the
        // reason after the file name, so every row keeps all eight columns.
        try {
            const BackupFile::Contents n = BackupFile::check(c.path, BackupFile::Check::Tables);
            row << QString::number(n.recipes1K) << QString::number(n.recipes2K)
                << QString::number(n.ownRecipes) << QString::number(n.consumption);
        } catch (const AppError &e) {
            // Listed all the same, with why it cannot be restored.
            row << QStringLiteral("-") << QStringLiteral("-") << QStringLiteral("-") << QStringLiteral("-");
            row << QStringLiteral("%1  (%2)").arg(QFileInfo(c.path).fileName(), e.text());
            rows << row;
            continue;
        }
        row << QFileInfo(c.path).fileName();
        rows << row;
    }
    printTable(rows, {false, false, true, true, true, true, true, false});
    return 0;
}

int restore(const Opener &open, const QString &file)
{
    // Without a slash or the platform's separator, the argument may name a copy in the folder.
    // Example: "restore a.db" with no a.db in the working directory looks for a.db in
    // folderOf(db). A missing path with separators is refused before the database is opened.
    QString path = file;
    // A copy may be named as the list shows it.
    const bool plainName = !file.contains(QLatin1Char('/')) && !file.contains(QDir::separator());
    if (!QFileInfo::exists(path) && !plainName)
        throw WrongCall(BackupCli::tr("Die Datei %1 gibt es nicht.").arg(shown(file)));
    // Opened for writing, since the restore replaces tables.
    QSqlDatabase db = open(false);
    if (!QFileInfo::exists(path)) {
        path = QDir(SafetyCopy::folderOf(db)).filePath(file);
        if (!QFileInfo::exists(path))
            throw WrongCall(BackupCli::tr("Die Datei %1 gibt es weder hier noch in %2.")
                                .arg(file, QDir::toNativeSeparators(SafetyCopy::folderOf(db))));
    }
    const Restore::Result done = Restore::run(db, path);
    // The time shown comes from the copy's file name when SafetyCopy::parse recognises it, else
    // from the file's modification time.
    const std::optional<SafetyCopy::Copy> copy = SafetyCopy::parse(QFileInfo(path).fileName());
    const QDateTime made = copy ? copy->made : QFileInfo(path).lastModified();
    say(Messages::text(Messages::Key::MsgRestoreDone, SafetyCopy::timeText(made), shown(done.before)));
    say(BackupCli::tr("1K-Rezepturen: %1, 2K-Rezepturen: %2, eigene Rezepturen: %3, Farbverbrauch: %4, "
                      "Preise: %5")
            .arg(done.contents.recipes1K)
            .arg(done.contents.recipes2K)
            .arg(done.contents.ownRecipes)
            .arg(done.contents.consumption)
            .arg(done.contents.prices));
    return 0;
}

} // namespace BackupCommand
