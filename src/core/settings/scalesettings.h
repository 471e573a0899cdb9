#pragma once

#include "core/scale/scaleanswers.h"
#include "core/scale/scaleport.h"

#include <QString>

class IniStore;

// The section [Waage] of the settings: the scale on the bench. Without it, or with an
// empty Anschluss, the station has no scale and nothing of it is loaded. Values are kept
// as written and read when used, so that a typo costs the scale, not the settings.
//   Anschluss  a serial device (/dev/ttyUSB0, COM3) or HOST:PORT of an Ethernet indicator
//   Baudrate   of the serial line, 9600 when not set (8 data bits, no parity, 1 stop bit)
//   Protokoll  SICS (default) or Kontinuierlich
//   Toleranz   in grams, a point or a comma before the decimals; see defaultTolerance()
struct ScaleSettings
{
    static QString section(); // "Waage"

    QString Anschluss;
    QString Baudrate;
    QString Protokoll;
    QString Toleranz;

    // The grams a component may lie off its target and count as poured. Bench scales in a
    // mixing room read to 0.1 g or finer, and the drop that still runs off the can's lip
    // when the pourer stops weighs a few tenths of a gram: 0.5 g is what a steady hand can
    // stop within, and it is far below what changes a shade (0.5 g of a 300 g hardener is
    // under 0.2 %). The guide narrows it for components smaller than twice as much.
    static constexpr double defaultTolerance() { return 0.5; }
    static constexpr int defaultBaudRate() { return 9600; }

    bool configured() const { return !Anschluss.trimmed().isEmpty(); }

    // Each raises AppError naming the key when its value cannot be used.
    ScaleEndpoint endpoint() const;
    int baudRate() const;
    ScaleProtocol protocol() const;
    double tolerance() const;

    // HOST:PORT ([v6 address]:PORT too) is TCP; anything else is a serial device.
    static ScaleEndpoint parseEndpoint(const QString &text, int baudRate);
    // "SICS" or "Kontinuierlich", in any case; also the command line's "sics" and "continuous".
    static ScaleProtocol parseProtocol(const QString &text);
    static QString protocolName(ScaleProtocol protocol);
    // The tolerance as the file holds it: shortest form, a point before the decimals.
    static QString toleranceText(double grams);

    void read(const IniStore &store);
    // Writes the keys that are set, and a key the file already has; a key that is neither
    // set nor in the file stays out of it, and a value that reads the same is left as written.
    void write(IniStore &store) const;
};
