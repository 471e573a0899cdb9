#pragma once

#include <QSize>

class QWidget;

// Windows of a top row (the navigator) over a scrolling body: the room they need for
// everything to show, and growing to it when the texts become longer (a language change).
namespace BodyFit {

QSize needed(int topHeight, const QWidget *body);

// Grows window, or its MDI frame when it has one, by what it lacks of needed. Never
// shrinks: a window the user made smaller than needed keeps scrolling in its width or
// height where nothing is missing.
void growTo(QWidget *window, const QSize &needed);

// Grows window until the viewport of its scroll box ("ScrollBox") holds the whole body, as
// laid out now. For a window that is shown; a maximised one stays as it is.
void fitScrollBox(QWidget *window);

// Both, for a window of a top row (topHeight high) over its body: grows to what they need, then until its
// scroll box holds the body as laid out.
void fitBody(QWidget *window, int topHeight, const QWidget *body);

} // namespace BodyFit
