/*
 * Runs a callable and turns an escaping AppError, bad_alloc or std::exception into an error box
 * unless a Quiet object lives; the bool result tells whether the callable finished.
 */
#include "gui/services/guard.h"

#include "core/text/apperror.h"
#include "gui/services/dialogs.h"

#include <QCoreApplication>

namespace Guard {

namespace {

// A count rather than a flag, so nested Quiet objects keep errors silent until the outermost one
// ends.
int g_quiet = 0;

void show(QWidget *parent, const QString &text)
{
    if (!isQuiet())
        Dialogs::instance().error(parent, text);
}

} // namespace

Quiet::Quiet()
{
    ++g_quiet;
}

Quiet::~Quiet()
{
    --g_quiet;
}

bool isQuiet()
{
    return g_quiet > 0;
}

bool run(const std::function<void()> &fn, QWidget *parent)
{
    try {
        fn();
        return true;
    } catch (const SilentAbort &) {
        return false;
    } catch (const AppError &e) {
        show(parent, e.text());
    } catch (const std::bad_alloc &) {
        show(parent, QCoreApplication::translate("Guard", "Nicht genügend Arbeitsspeicher."));
    } catch (const std::exception &e) {
        show(parent, QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace Guard
