#pragma once

#include <QString>

#include <type_traits>

// The program's own messages: one key each, the German text written once, looked up
// every time it is shown so that it follows the language in force. Placeholders are
// Qt's %1, %2 (a translation may put them in another order).
namespace Messages {

enum class Key {
    TxtMenge,                  // heading before the total quantity on the recipe sheet
    MsgChooseScope,            // no print scope chosen
    TxtCaption1K,              // caption of the 1K recipe window
    TxtCaption2K,              // caption of the 2K recipe window
    TxtCaptionOwn,             // caption of the own-recipe window
    MsgPurgeConsumption,       // confirm deleting all consumption rows
    MsgPurgeRecipes,           // confirm deleting all standard recipes
    TxtPasswordCaption,        // caption of the password prompt
    MsgEnterPassword,          // the password prompt
    MsgRecipeFileMissing,      // %1: the path
    MsgRecipeReading,          // %1: line number, %2: line count
    MsgRecipeImportDone,       //
    MsgConsumptionFileMissing, // %1: the path
    MsgConsumptionReading,     // %1: line number, %2: line count
    MsgConsumptionImportDone,  //
    MsgShareTotal,             // %1: the current sum of the shares
    MsgNoRecordChosen,         // the template dialog was confirmed without a row
    MsgOverPourNoComponent,    // %1: the component's number, from 1
    MsgOverPourBadWeight,      // the weight poured is no number above 0
    MsgOverPourNoTargets,      // the recipe and total give no amounts to correct
    MsgOverPourShareZero,      // %1: the component's number, from 1
    MsgOverPourNotAbove,       // %1: the weight poured, %2: the target
    MsgImportStopped,          // %1: record number, %2: line of the file, %3: reason, %4: the line
    MsgPriceFileMissing,       // %1: the path
    MsgPriceReading,           // %1: line number, %2: line count
    MsgPriceImportDone,        //
    MsgScaleConnecting,        // %1: where the scale is (device or host:port)
    MsgScaleReady,             // %1: where
    MsgScaleNoAnswer,          // %1: where
    MsgScaleUnreachable,       // %1: where, %2: the reason (MsgScaleFault...)
    MsgScaleLost,              // %1: where, %2: the reason (MsgScaleFault...)
    MsgScaleGarbage,           // %1: where, %2: the last unreadable line
    MsgScaleErrorAnswer,       // %1: where, %2: the command, %3: the answer (ES, ET, EL), %4: its meaning
    MsgScaleWrongUnit,         // %1: where, %2: the unit the scale sent
    MsgScaleBusy,              // %1: where
    MsgScaleModuleMissing,     // %1: the module's file, %2: why it cannot be loaded
    MsgScaleModuleStale,       // the reason when the module is of another build
    MsgServerModuleMissing,    // %1: the server's module file, %2: why it cannot be loaded
    MsgScaleFaultNoSuchPort,   // reasons the line cannot be had, after "not reachable: "
    MsgScaleFaultNoPermission, //
    MsgScaleFaultInUse,        //
    MsgScaleFaultHostNotFound, //
    MsgScaleFaultRefused,      //
    MsgScaleFaultTimedOut,     // %1: seconds
    MsgScaleFaultClosed,       //
    MsgScaleAnswerES,          // what the error answers mean
    MsgScaleAnswerET,          //
    MsgScaleAnswerEL,          //
    MsgScaleTareRefused,       // %1: the reason (MsgScaleRefused...)
    MsgScaleZeroRefused,       // %1: the reason (MsgScaleRefused...)
    MsgScaleRefusedNotNow,     // the scale answered I: busy or not settled
    MsgScaleRefusedAbove,      // the scale answered +
    MsgScaleRefusedBelow,      // the scale answered -
    MsgScaleNotConnected,      // a command while no scale is connected
    MsgScaleNoCommands,        // a command to a scale that only sends (continuous output)
    TxtScaleStable,            // the states of a reading
    TxtScaleMoving,            //
    TxtScaleOver,              //
    TxtScaleUnder,             //
    MsgImportUnsure,           // %1, %2: first and last record, %3, %4: their lines of the file, %5: reason
    MsgBackupNotPurged,        // %1: why the safety copy cannot be made
    MsgBackupNotImported,      // %1: why the safety copy cannot be made
    MsgBackupNotRestored,      // %1: why the safety copy cannot be made
    MsgBackupNotCopied,        // %1: why the safety copy cannot be made
    MsgRestoreRefused,         // %1: the copy's file, %2: why it cannot be restored
    MsgRestoreConfirm,         // %1: when the copy was made, %2: why
    MsgRestoreDone,            // %1: when the copy was made, %2: the copy of the state before
};

// Every key, in declaration order.
constexpr int Count = int(Key::MsgRestoreDone) + 1;

// The key's name as written above ("MsgRecipeFileMissing").
const char *keyName(Key key);

// The German text as written in the source.
QString source(Key key);

// The text in the language in force. Every key is its own entry for the translator (the
// two imports' equal German texts are translated each on its own), all in the context
// "Messages".
QString text(Key key);

namespace detail {
inline QString argText(const QString &text)
{
    return text;
}
// Numbers go in as their decimal text: QString::arg(int, int) would take the second
// number for a field width.
template <typename Number>
requires std::is_integral_v<Number> QString argText(Number number)
{
    return QString::number(number);
}
} // namespace detail

template <typename... Args> QString text(Key key, const Args &...args)
{
    return text(key).arg(detail::argText(args)...);
}

} // namespace Messages
