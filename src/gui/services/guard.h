#pragma once

#include <QWidget>
#include <functional>

// Every handler reached from the event loop runs through guard(): an error is shown
// in the default error box and the program goes on. Exceptions must never unwind
// through Qt's own code, so slots wrap their body in this.
namespace Guard {

// Runs fn; returns true when it completed without an error.
bool run(const std::function<void()> &fn, QWidget *parent = nullptr);

// While one lives, run() shows no error: for work the program does on its own, such as
// reading rows again that another station changed. The user asked for nothing then, and a
// box out of the blue would take the keyboard from whatever they are doing.
class Quiet
{
public:
    Quiet();
    ~Quiet();
    Quiet(const Quiet &) = delete;
    Quiet &operator=(const Quiet &) = delete;
};

// Whether a Quiet lives.
bool isQuiet();

} // namespace Guard
