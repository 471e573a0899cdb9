#pragma once

#include "core/text/apperror.h"

#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

#include <functional>

// velmora-cli log and usage: the mixing log and the use of the base colours, for a shell, a
// spreadsheet (--csv) or a program (--json).
namespace LogCommand {

// A call that does not fit (a date that is none, a range the wrong way round): status 2.
class WrongCall : public AppError
{
public:
    using AppError::AppError;
};

QString logHelp();
QString usageHelp();

// Opens the database the call names, only to read it.
using Opener = std::function<QSqlDatabase()>;

// Each prints what it found and returns 0. options holds the call's options with their
// values (--from, --to, --recipe, --colour, --station), flags --csv or --json.
int log(const Opener &open, const QMap<QString, QString> &options, const QSet<QString> &flags);
int usage(const Opener &open, const QMap<QString, QString> &options, const QSet<QString> &flags);

} // namespace LogCommand
