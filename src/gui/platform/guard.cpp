/*
 * Runs a callable and catches a SilentAbort, an AppError, a bad_alloc or any std::exception,
 * showing the last three in an error box; only a normal return gives true.
 */
#include "gui/platform/guard.h"

#include "core/text/apperror.h"
#include "gui/platform/dialogs.h"

#include <QCoreApplication>

namespace Guard {

bool run(const std::function<void()> &fn, QWidget *parent)
{
    try {
        fn();
        return true;
    } catch (const SilentAbort &) {
        return false;
    } catch (const AppError &e) {
        Dialogs::instance().error(parent, e.text());
    } catch (const std::bad_alloc &) {
        Dialogs::instance().error(parent,
                                  QCoreApplication::translate("Guard", "Nicht genügend Arbeitsspeicher."));
    } catch (const std::exception &e) {
        Dialogs::instance().error(parent, QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace Guard
