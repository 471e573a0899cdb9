#pragma once

#include <QStringList>

// velmora-cli: imports, amounts, consumption and recipe sheets from a command line, over
// the same core as the windows. Every text goes to stdout or stderr; nothing is shown.
namespace Cli {

// Exit statuses.
enum Status {
    Done = 0,
    Failed = 1, // the work could not be done: a line the import stopped at, an unknown
                // recipe, a database that is locked or damaged
    Usage = 2,  // the command line itself: unknown command or option, a value that is no
                // number, a file or database that is not there
};

// Whether the command line asks for something that is painted (the recipe sheet), which
// needs a QGuiApplication; everything else runs on a QCoreApplication.
bool needsPainting(const QStringList &args);

// Runs one command line (the arguments after the program's name) and returns its status.
int run(const QStringList &args);

} // namespace Cli
