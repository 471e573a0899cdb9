#pragma once

#include "gui/services/guard.h"

#include <QEvent>

// A window's answer to a language change: the form's texts, then the window's own dynamic
// texts, through the error guard so that nothing unwinds into Qt's event handling.
template <typename Form, typename Window, typename OwnTexts>
void retranslateOnLanguageChange(QEvent *event, Form &form, Window *window, OwnTexts ownTexts)
{
    if (event->type() == QEvent::LanguageChange)
        Guard::run(
            [&] {
                form.retranslateUi(window);
                ownTexts();
            },
            window);
}

template <typename Form, typename Window>
void retranslateOnLanguageChange(QEvent *event, Form &form, Window *window)
{
    retranslateOnLanguageChange(event, form, window, [] {});
}
