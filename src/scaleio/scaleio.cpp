// The scale's transports, in a module of their own: Qt SerialPort and Qt Network are loaded
// only by a station that has a scale (see core/scale/scaleio.h). Bytes only; the protocols
// and everything that decides are in the core.

#include "core/scale/scaleport.h"

#include <QFileInfo>
#include <QSerialPort>
#include <QTcpSocket>
#include <QTimer>

namespace {

class Port : public ScalePort
{
protected:
    void report(Fault fault, const QString &detail)
    {
        // Once: a socket tells an error and then that it is disconnected.
        if (m_done)
            return;
        m_done = true;
        if (m_events.failed)
            m_events.failed(fault, detail);
    }
    void reportOpened()
    {
        if (!m_done && m_events.opened)
            m_events.opened();
    }
    Events m_events;
    bool m_done = false;
};

class SerialPort final : public Port
{
public:
    explicit SerialPort(const ScaleEndpoint &endpoint)
    {
        m_port.setPortName(endpoint.device);
        m_port.setBaudRate(endpoint.baudRate);
        m_port.setDataBits(QSerialPort::Data8);
        m_port.setParity(QSerialPort::NoParity);
        m_port.setStopBits(QSerialPort::OneStop);
        m_port.setFlowControl(QSerialPort::NoFlowControl);
    }

    void open(Events events) override
    {
        m_events = std::move(events);
        // Opening a device is quick but must not answer from inside open().
        QTimer::singleShot(0, &m_port, [this] { openNow(); });
    }

    ~SerialPort() override
    {
        // Closing says nothing to the connection that gave the port up.
        m_done = true;
        m_port.disconnect();
    }

    QIODevice *device() override { return &m_port; }

private:
    void openNow()
    {
        if (!m_port.open(QIODevice::ReadWrite)) {
            const QSerialPort::SerialPortError error = m_port.error();
            Fault fault = Fault::Other;
            if (error == QSerialPort::DeviceNotFoundError)
                fault = Fault::NoSuchPort;
            else if (error == QSerialPort::PermissionError) {
                // Qt says the same for a device we may not open and one another program
                // holds; the file's rights tell them apart.
                const QFileInfo file(m_port.portName().startsWith(QLatin1Char('/'))
                                         ? m_port.portName()
                                         : QStringLiteral("/dev/") + m_port.portName());
                fault = file.isReadable() && file.isWritable() ? Fault::InUse : Fault::NoPermission;
            }
            report(fault, m_port.errorString());
            return;
        }
        // Bytes the driver held from before are nobody's answer.
        m_port.clear();
        QObject::connect(&m_port, &QSerialPort::errorOccurred, &m_port,
                         [this](QSerialPort::SerialPortError error) {
                             // A USB adapter pulled out, or the device gone: the port is of no more use.
                             if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
                                 error == QSerialPort::WriteError)
                                 report(Fault::Closed, m_port.errorString());
                         });
        reportOpened();
    }

    QSerialPort m_port;
};

class TcpPort final : public Port
{
public:
    explicit TcpPort(const ScaleEndpoint &endpoint) : m_host(endpoint.host), m_number(endpoint.port) {}
    ~TcpPort() override
    {
        // A socket aborts when destroyed and would tell of it from inside its destructor.
        m_done = true;
        m_socket.disconnect();
    }

    void open(Events events) override
    {
        m_events = std::move(events);
        QObject::connect(&m_socket, &QTcpSocket::connected, &m_socket, [this] {
            m_connected = true;
            m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
            reportOpened();
        });
        QObject::connect(&m_socket, &QTcpSocket::errorOccurred, &m_socket,
                         [this](QAbstractSocket::SocketError error) {
                             Fault fault = Fault::Other;
                             if (error == QAbstractSocket::HostNotFoundError)
                                 fault = Fault::HostNotFound;
                             else if (error == QAbstractSocket::ConnectionRefusedError)
                                 fault = Fault::Refused;
                             else if (error == QAbstractSocket::SocketTimeoutError)
                                 fault = Fault::TimedOut;
                             else if (m_connected)
                                 fault = Fault::Closed;
                             report(fault, m_socket.errorString());
                         });
        QObject::connect(&m_socket, &QTcpSocket::disconnected, &m_socket,
                         [this] { report(Fault::Closed, m_socket.errorString()); });
        m_socket.connectToHost(m_host, m_number);
    }

    QIODevice *device() override { return &m_socket; }

private:
    QString m_host;
    quint16 m_number;
    QTcpSocket m_socket;
    bool m_connected = false;
};

} // namespace

extern "C" Q_DECL_EXPORT int velmora_scaleio_abi()
{
    return ScalePort::Abi;
}

extern "C" Q_DECL_EXPORT ScalePort *velmora_scaleio_create(const ScaleEndpoint &endpoint)
{
    if (endpoint.kind == ScaleEndpoint::Kind::Tcp)
        return new TcpPort(endpoint);
    return new SerialPort(endpoint);
}
