#pragma once

#include "core/text/apperror.h"

#include <QMap>
#include <QString>

// velmora-cli scale: the "Verbindung testen" of the scale settings for a shop's set-up
// scripts, and with --watch a live view of the weight.
namespace ScaleCommand {

// A call that cannot be carried out as written (status 2).
class WrongCall : public AppError
{
public:
    using AppError::AppError;
};

QString help();

// options: --connect, --protocol, --baud as given; what is missing comes from the
// program's settings. Prints what it finds, returns 0 on a weight, raises AppError with
// the reason when there is none (status 1) and WrongCall for a call that does not fit.
int run(const QMap<QString, QString> &options, bool watch);

} // namespace ScaleCommand
