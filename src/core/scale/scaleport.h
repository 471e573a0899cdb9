#pragma once

#include <QString>

#include <functional>

class QIODevice;

// Where the scale is: a serial device or a TCP port of an Ethernet indicator.
struct ScaleEndpoint
{
    enum class Kind { Serial, Tcp };
    Kind kind = Kind::Serial;
    QString device; // Serial: /dev/ttyUSB0, a pseudo-terminal, COM3
    int baudRate = 9600;
    QString host; // Tcp
    quint16 port = 0;

    // What the user wrote, for status texts: the device, or host:port.
    QString shown() const
    {
        if (kind == Kind::Serial)
            return device;
        return (host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host) +
               QLatin1Char(':') + QString::number(port);
    }
};

// One open line to the scale: what the transport module gives the connection. The module
// links Qt SerialPort and Qt Network, which a station without a scale never loads; it
// knows nothing of the protocols. This header is the whole contract between the two, so
// it declares no Qt object and needs no symbol of the core library.
class ScalePort
{
public:
    // Bump when this class or ScaleEndpoint changes, so that a stale module is refused
    // instead of called wrongly.
    static constexpr int Abi = 1;

    enum class Fault {
        NoSuchPort,   // the serial device is not there (unplugged adapter, wrong name)
        NoPermission, // the device exists but may not be opened by this user
        InUse,        // another program holds the device
        HostNotFound, // the name does not resolve
        Refused,      // nothing listens on that TCP port
        TimedOut,     // the transport's own timeout
        Closed,       // was open, then went away: peer closed, cable pulled, device gone
        Other,        // see the detail
    };

    struct Events
    {
        std::function<void()> opened;
        // Once, either instead of opened or after it when the line goes away. The port may
        // be destroyed only after this callback returned (it runs inside the port's code).
        std::function<void(Fault, const QString &detail)> failed;
    };

    virtual ~ScalePort() = default;
    // Starts opening and returns at once; events arrive later on the event loop.
    virtual void open(Events events) = 0;
    // The bytes, both ways, once opened; owned by the port. Its readyRead tells of new bytes.
    virtual QIODevice *device() = 0;
};

// The module's entry points, resolved by name (extern "C", so unmangled).
extern "C" {
using VelmoraScaleIoAbi = int (*)();
using VelmoraScaleIoCreate = ScalePort *(*)(const ScaleEndpoint &endpoint);
}
