/*
 * Tests, with Qt Test, how bytes from a scale are split into lines and parsed in SICS and
 * continuous formats, how ScaleConnection behaves against scripted ports, how PourGuide decides
 * when to reach, move on or report an over-pour, and how ScaleSettings are stored and checked. For
 * the connection tests, FakeScale supplies the connection's port factory. Each FakePort it makes
 * owns a FakeLine: a QIODevice that cuts written bytes into CR LF commands and passes each one to
 * a callback. FakeScale's callback schedules the reply with a timer, so the answer arrives on a
 * later turn of the event loop, and the QTRY_ macros spin the loop until the expected status
 * appears. quick() shortens every timeout so these waits stay short.
 */
#include "core/calc/overpour.h"
#include "core/calc/scalereadings.h"
#include "core/scale/pourguide.h"
#include "core/scale/scaleanswers.h"
#include "core/scale/scaleconnection.h"
#include "core/settings/inistore.h"
#include "core/settings/scalesettings.h"
#include "core/text/apperror.h"
#include "core/text/numbertext.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using ScaleAnswers::ContinuousLine;
using ScaleAnswers::SicsAnswer;
using State = ScaleReading::State;
using Status = ScaleConnection::Status;

// These declarations let the enums serve as QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(SicsAnswer::Kind)
Q_DECLARE_METATYPE(ContinuousLine::Kind)
Q_DECLARE_METATYPE(ScaleReading::State)
Q_DECLARE_METATYPE(ScaleConnection::Status)

namespace {

// The far end of a line to a scale: what the connection writes is handed to answer(), what
// the test pushes is read.
class FakeLine : public QIODevice
{
public:
    // Called once for each complete command, with its CR LF removed; when unset, commands are only
    // recorded.
    std::function<void(const QByteArray &command)> answer;
    // Holds every command written to this line, in order; a reply never clears it, so tests can
    // check what came first.
    QList<QByteArray> commands;

    // Opened in the constructor so the connection can use the device without opening it;
    // Unbuffered sends reads straight to readData.
    FakeLine() { open(QIODevice::ReadWrite | QIODevice::Unbuffered); }
    // Emits readyRead synchronously, so a connected reader has already consumed the bytes when
    // push returns.
    void push(const QByteArray &bytes)
    {
        m_in += bytes;
        emit readyRead();
    }
    // Counts the slots connected to readyRead; continuousOutput waits until this is above zero,
    // because bytes pushed before that would just wait in m_in.
    int listeners() const { return receivers(SIGNAL(readyRead())); }
    // Sequential like a socket or serial port: there is no seeking and no known size.
    bool isSequential() const override { return true; }
    // Counts the pushed bytes not yet read, on top of QIODevice's own buffer, so readers that
    // check bytesAvailable() see them.
    qint64 bytesAvailable() const override { return m_in.size() + QIODevice::bytesAvailable(); }

protected:
    // Gives out up to max bytes from the front of m_in and drops them; with nothing pushed it
    // returns 0, not -1, so the device never reports an end.
    qint64 readData(char *data, qint64 max) override
    {
        const qint64 n = qMin(max, qint64(m_in.size()));
        memcpy(data, m_in.constData(), size_t(n));
        m_in.remove(0, n);
        return n;
    }
    // Collects written bytes and cuts out each command that ends in CR LF; an unfinished one waits
    // for later writes. For example, "SI\r" and then "\nT\r\n" gives "SI" and then "T" on the
    // second write.
    qint64 writeData(const char *data, qint64 size) override
    {
        m_out += QByteArray(data, int(size));
        qsizetype end;
        // The loop handles several commands written in one call.
        while ((end = m_out.indexOf("\r\n")) >= 0) {
            const QByteArray command = m_out.left(end);
            m_out.remove(0, end + 2);
            // The command is logged before any answer is scheduled, so the log keeps the write
            // order.
            commands << command;
            if (answer)
                answer(command);
        }
        // Reports the whole size as written, even when part of it is still waiting for its CR LF.
        return size;
    }

private:
    // Bytes the test pushed that the reader has not taken yet.
    QByteArray m_in;
    // Written bytes whose CR LF has not arrived yet.
    QByteArray m_out;
};

// A port the test opens, fails and pulls.
class FakePort : public ScalePort
{
public:
    // Kept as a member so the pointer returned by device() stays valid for as long as the port
    // exists.
    FakeLine line;
    // The callbacks handed to open(); FakeScale's timer or the test calls opened() or failed() on
    // them to decide the outcome.
    Events events;
    bool opening = false;
    // Only stores the callbacks and reports nothing itself, so the open stays pending until
    // someone calls events.
    void open(Events e) override
    {
        events = std::move(e);
        opening = true;
    }
    QIODevice *device() override { return &line; }
};

// Hands out FakePorts; by default each opens on the next turn of the loop and answers as
// scale() says.
struct FakeScale
{
    // command -> the answer's bytes; a command not in the map is not answered.
    QMap<QByteArray, QByteArray> answers;
    // With split set, the first half is pushed on the next loop turn and the rest 10 ms later.
    bool split = false; // every answer in two reads
    // When false, nobody calls opened() or failed(), so the port's open never completes;
    // openNeverAnswered relies on this.
    bool autoOpen = true;
    ScalePort::Fault refuse{}; // with refusing: each open fails so
    // Read when the open timer fires, not when the port is made, so changing it affects ports
    // already waiting to open.
    bool refusing = false;
    QList<FakePort *> ports; // every port made, the latest last (owned by the connection)

    // The factory captures this; each test declares FakeScale before its connection, so the scale
    // is destroyed after the connection.
    ScaleConnection::PortFactory factory()
    {
        // The endpoint is ignored; every request gets a fresh FakePort, and it is added to ports
        // before its open is decided.
        return [this](const ScaleEndpoint &) {
            auto port = std::make_unique<FakePort>();
            FakePort *raw = port.get();
            ports << raw;
            // Looks up the exact command text. The reply is pushed from a timer whose context is
            // the line, so it arrives after writeData has returned, not inside the connection's
            // own write, and it is dropped if the line is destroyed first.
            raw->line.answer = [this, raw](const QByteArray &command) {
                const auto it = answers.constFind(command);
                if (it == answers.cend())
                    return;
                // Copied out of the map, so the pushed bytes do not depend on the map after this
                // point.
                const QByteArray bytes = *it;
                if (!split) {
                    QTimer::singleShot(0, &raw->line, [raw, bytes] { raw->line.push(bytes); });
                    return;
                }
                // For the 18 bytes of "S S     100.00 g\r\n", half is 9: first "S S     1", then
                // "00.00 g\r\n" 10 ms later.
                const qsizetype half = bytes.size() / 2;
                QTimer::singleShot(0, &raw->line, [raw, bytes, half] { raw->line.push(bytes.left(half)); });
                QTimer::singleShot(10, &raw->line, [raw, bytes, half] { raw->line.push(bytes.mid(half)); });
            };
            // The open result comes on the next loop turn, so start() returns while the connection
            // still reports Connecting.
            if (autoOpen)
                QTimer::singleShot(0, &raw->line, [this, raw] {
                    if (refusing)
                        raw->events.failed(refuse, QStringLiteral("system detail"));
                    else
                        raw->events.opened();
                });
            return std::unique_ptr<ScalePort>(std::move(port));
        };
    }
};

// Short timings keep the connection's waits within the QTRY_ timeouts. open = 300 shows up in a
// status text as "0,3 s"; reopenAfter counts timeouts, not time.
ScaleConnection::Timing quick()
{
    ScaleConnection::Timing t;
    t.answer = 200;
    t.stableAnswer = 400;
    t.open = 300;
    t.poll = 20;
    t.retry = 100;
    t.silence = 300;
    t.settle = 150;
    t.reopenAfter = 3;
    return t;
}

// This host and port appear in the status text when the scale stays silent, as the "silent" row
// checks.
ScaleEndpoint tcp()
{
    ScaleEndpoint e;
    e.kind = ScaleEndpoint::Kind::Tcp;
    e.host = QStringLiteral("waage.local");
    e.port = 4001;
    return e;
}

// Fills the shares from index 0 in the given order; total becomes anteilGesamt, and the shares are
// weighed against it, so 71 and 29 of 100 at 1000 give 710 and 290.
AmountCalculation::RecipeShares recipe(std::initializer_list<double> shares, double total = 100)
{
    AmountCalculation::RecipeShares r;
    r.anteilGesamt = total;
    size_t i = 0;
    for (double share : shares)
        r.shares[i++] = share;
    return r;
}

// Every token that does not end in S counts as moving: "709.6M" gives Moving 709.6 and "710S"
// gives Stable 710; "O" and "U" carry 0 grams.
ScaleReading weighed(const QString &token)
{
    // "710S" stable, "712M" moving, "O" over, "U" under.
    if (token == QLatin1String("O"))
        return {State::Over, 0};
    if (token == QLatin1String("U"))
        return {State::Under, 0};
    const State state = token.endsWith(QLatin1Char('S')) ? State::Stable : State::Moving;
    return {state, token.chopped(1).toDouble()};
}

// Gives the words used in guideDecisions' events column. OverPour falls out of the switch, so any
// value not listed above also reads "over".
QString eventName(PourGuide::Event event)
{
    switch (event) {
    case PourGuide::Event::None:
        return QStringLiteral("-");
    case PourGuide::Event::Reached:
        return QStringLiteral("reached");
    case PourGuide::Event::MovedOn:
        return QStringLiteral("next");
    case PourGuide::Event::Finished:
        return QStringLiteral("finished");
    case PourGuide::Event::OverPour:
        break;
    }
    return QStringLiteral("over");
}

} // namespace

class TestScale : public QObject
{
    Q_OBJECT

private slots:
    // The registrations let QSignalSpy store these types and value<ScaleReading>() read them back.
    // A comma separator makes texts such as "0,3 s" and formatAmount output match the expected
    // strings.
    void initTestCase()
    {
        qRegisterMetaType<ScaleReading>();
        qRegisterMetaType<ScaleConnection::Status>();
        NumberText::setDecimalSeparator(QLatin1Char(','));
    }

    // ---- the lines as they arrive ----

    void lineSplitting_data()
    {
        // Each row gives the reads fed one by one and the lines expected, in order.
        QTest::addColumn<QByteArrayList>("reads");
        QTest::addColumn<QByteArrayList>("lines");
        QTest::addColumn<int>("cutAt"); // index of the line marked cut, -1 none
        // The CR ends the line, and the LF in the next read is not taken as a second, empty line.
        QTest::newRow("split across reads")
            << QByteArrayList{"S S   10", "0.00 g\r", "\n"} << QByteArrayList{"S S   100.00 g"} << -1;
        // The empty line between two CR LF pairs is dropped, and "D", which has no end yet, stays
        // buffered and is not returned.
        QTest::newRow("several in one read, LF, CR and CR LF")
            << QByteArrayList{"A\rB\nC\r\n\r\nD"} << QByteArrayList{"A", "B", "C"} << -1;
        // XON (0x11) and XOFF (0x13) are removed from the text, not passed on as content.
        QTest::newRow("XON and XOFF between lines")
            << QByteArrayList{"\x11S S 1 g\x13\r\n"} << QByteArrayList{"S S 1 g"} << -1;
        // 400 bytes arrive without an end. The line comes out cut at 256 and flagged as cut, the
        // rest up to CR LF is discarded, and the next line comes whole.
        QTest::newRow("a line without end is cut, the next comes whole")
            << QByteArrayList{QByteArray(200, 'x'), QByteArray(200, 'x') + "\r\nS S 1 g\r\n"}
            << QByteArrayList{QByteArray(256, 'x'), "S S 1 g"} << 0;
    }

    // The cut index is taken before the line is appended, so it is that line's position in got.
    void lineSplitting()
    {
        QFETCH(QByteArrayList, reads);
        QFETCH(QByteArrayList, lines);
        QFETCH(int, cutAt);
        ScaleAnswers::LineSplitter splitter;
        QByteArrayList got;
        int cut = -1;
        for (const QByteArray &read : reads)
            for (const auto &line : splitter.feed(read)) {
                if (line.cut)
                    cut = int(got.size());
                got << line.text;
            }
        QCOMPARE(got, lines);
        QCOMPARE(cut, cutAt);
    }

    // A line of noise in a status text: readable, and never longer than 40 characters and "…".
    void shownLine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QByteArray("S S 1 g") << "S S 1 g";
        // Control and non-ASCII bytes are shown as \xNN escapes.
        QTest::newRow("control bytes") << QByteArray("\x02\x7f#") << "\\x02\\x7f#";
        // 60 plain characters are cut to 40 and the ellipsis is added.
        QTest::newRow("long") << QByteArray(60, 'x') << QString(40, QLatin1Char('x')) + "…";
        // Each escape counts as four characters, so ten escapes of 0xff fill the 40.
        QTest::newRow("long noise") << QByteArray(60, '\xff') << QStringLiteral("\\xff").repeated(10) + "…";
        // After 38 characters, an escape would reach 42, so the text stops before it; an escape is
        // never split.
        QTest::newRow("noise across the edge")
            << QByteArray(38, 'x') + QByteArray(5, '\xff') << QString(38, QLatin1Char('x')) + "…";
    }

    void shownLine()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, shown);
        QCOMPARE(ScaleAnswers::shown(line), shown);
    }

    // One row for each SICS answer form; garbage rows are generated from the list below.
    void sicsAnswers_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<SicsAnswer::Kind>("kind");
        QTest::addColumn<double>("grams");
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("text"); // serial, unit or error status

        using K = SicsAnswer::Kind;
        QTest::newRow("stable") << QByteArray("S S      100.00 g") << K::Weight << 100.0 << State::Stable
                                << "";
        QTest::newRow("dynamic") << QByteArray("S D       99.87 g") << K::Weight << 99.87 << State::Moving
                                 << "";
        QTest::newRow("negative") << QByteArray("S S     -12.50 g") << K::Weight << -12.5 << State::Stable
                                  << "";
        QTest::newRow("sign apart") << QByteArray("S S   -  2.00 g") << K::Weight << -2.0 << State::Stable
                                    << "";
        // Kilograms and milligrams are converted to grams: 0.25 kg gives 250 g and 1500 mg gives
        // 1.5 g.
        QTest::newRow("kg") << QByteArray("S S    0.25000 kg") << K::Weight << 250.0 << State::Stable << "";
        QTest::newRow("mg") << QByteArray("S D       1500 mg") << K::Weight << 1.5 << State::Moving << "";
        // A weight in another unit keeps its unit text but gives no grams.
        QTest::newRow("pound") << QByteArray("S S       1.00 lb") << K::WrongUnit << 0.0 << State::Stable
                               << "lb";
        QTest::newRow("busy") << QByteArray("S I") << K::Busy << 0.0 << State::Stable << "";
        QTest::newRow("over range") << QByteArray("S +") << K::Over << 0.0 << State::Over << "";
        QTest::newRow("under range") << QByteArray("S -") << K::Under << 0.0 << State::Under << "";
        QTest::newRow("tared") << QByteArray("T S       50.00 g") << K::Tared << 50.0 << State::Stable << "";
        QTest::newRow("tare refused") << QByteArray("T I") << K::Refused << 0.0 << State::Stable << "";
        QTest::newRow("zeroed") << QByteArray("Z A") << K::Zeroed << 0.0 << State::Stable << "";
        QTest::newRow("zero out of range") << QByteArray("Z +") << K::Refused << 0.0 << State::Stable << "";
        // The serial number is returned without its quotes, with its inner blanks kept.
        QTest::newRow("serial") << QByteArray("I4 A \"B 0123 456\"") << K::Serial << 0.0 << State::Stable
                                << "B 0123 456";
        QTest::newRow("no serial") << QByteArray("I4 I") << K::Refused << 0.0 << State::Stable << "";
        QTest::newRow("ES") << QByteArray("ES") << K::Error << 0.0 << State::Stable << "ES";
        QTest::newRow("ET") << QByteArray("ET") << K::Error << 0.0 << State::Stable << "ET";
        // Blanks around an error code are ignored.
        QTest::newRow("EL") << QByteArray(" EL ") << K::Error << 0.0 << State::Stable << "EL";
        // Covers malformed numbers (decimal comma, exponent, two points), a busy answer that
        // carries a weight, and a serial without quotes. Percent-encoding gives each row a
        // readable, unique name even for control bytes.
        for (const char *noise :
             {"S", "S S", "S S 100.00", "S S abc g", "S S 1.2.3 g", "S S 1e3 g", "S S 100,00 g",
              "S X 100.00 g", "S I 5 g", "XYZ", "ESX", "\x02\x7f??", "S S \xb5g 1 g", "I4 A 12345"})
            QTest::addRow("garbage %s", QByteArray(noise).toPercentEncoding().constData())
                << QByteArray(noise) << K::Garbage << 0.0 << State::Stable << "";
    }

    // Grams and state are compared only for the kinds that carry them; the other rows' values in
    // those columns are not checked.
    void sicsAnswers()
    {
        QFETCH(QByteArray, line);
        QFETCH(SicsAnswer::Kind, kind);
        QFETCH(double, grams);
        QFETCH(State, state);
        QFETCH(QString, text);
        const SicsAnswer a = ScaleAnswers::parseSics(line);
        QCOMPARE(a.kind, kind);
        if (kind == SicsAnswer::Kind::Weight || kind == SicsAnswer::Kind::Tared) {
            QCOMPARE(a.reading.grams, grams);
            QCOMPARE(a.reading.state, state);
        }
        if (kind == SicsAnswer::Kind::Over || kind == SicsAnswer::Kind::Under)
            QCOMPARE(a.reading.state, state);
        if (kind == SicsAnswer::Kind::Serial)
            QCOMPARE(a.serial, text);
        if (kind == SicsAnswer::Kind::WrongUnit)
            QCOMPARE(a.unit, text);
        if (kind == SicsAnswer::Kind::Error)
            QCOMPARE(QString::fromLatin1(a.status), text);
    }

    void continuousLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<ContinuousLine::Kind>("kind");
        QTest::addColumn<double>("grams");
        QTest::addColumn<State>("state");
        QTest::addColumn<bool>("marked");

        using K = ContinuousLine::Kind;
        // ST means stable and US moving; the sign and leading zeros are read.
        QTest::newRow("ST,GS") << QByteArray("ST,GS,+0000100.00 g") << K::Reading << 100.0 << State::Stable
                               << true;
        QTest::newRow("US,NT") << QByteArray("US,NT,-0000001.25 g") << K::Reading << -1.25 << State::Moving
                               << true;
        // OL and UL give Over and Under, whatever digits follow.
        QTest::newRow("OL") << QByteArray("OL,GS,+99999.99 g") << K::Reading << 0.0 << State::Over << true;
        QTest::newRow("UL") << QByteArray("UL,GS,-99999.99 g") << K::Reading << 0.0 << State::Under << true;
        // A lone H is read as over range.
        QTest::newRow("H alone") << QByteArray("   H") << K::Reading << 0.0 << State::Over << true;
        // Without a stability mark the line reads as Stable but unmarked; for such lines the
        // connection decides stability from the settle time, as continuousOutput shows.
        QTest::newRow("sign apart, no mark")
            << QByteArray("+    100.00 g") << K::Reading << 100.0 << State::Stable << false;
        QTest::newRow("unit attached")
            << QByteArray("  100.00g") << K::Reading << 100.0 << State::Stable << false;
        // A number without a unit is taken as grams.
        QTest::newRow("no unit: grams")
            << QByteArray("  42.0") << K::Reading << 42.0 << State::Stable << false;
        QTest::newRow("kg") << QByteArray("  0.25000 kg") << K::Reading << 250.0 << State::Stable << false;
        QTest::newRow("net marker") << QByteArray("N     +   100.00 g") << K::Reading << 100.0
                                    << State::Stable << false;
        // A trailing question mark makes the reading moving and marked.
        QTest::newRow("question mark")
            << QByteArray("    12.5 g ?") << K::Reading << 12.5 << State::Moving << true;
        // SICS-style weight lines are accepted in continuous mode as well.
        QTest::newRow("SICS stable") << QByteArray("S S      100.00 g") << K::Reading << 100.0
                                     << State::Stable << true;
        QTest::newRow("SICS dynamic")
            << QByteArray("S D      100.00 g") << K::Reading << 100.0 << State::Moving << true;
        // A tare line is its own kind, not a reading.
        QTest::newRow("tare line") << QByteArray("T     +    50.00 g") << K::Tare << 0.0 << State::Stable
                                   << false;
        QTest::newRow("pound") << QByteArray("ST,GS,+0000100.00 lb") << K::WrongUnit << 0.0 << State::Stable
                               << false;
        QTest::newRow("pieces") << QByteArray("   100 pcs") << K::WrongUnit << 0.0 << State::Stable << false;
        // The garbage list includes text lines, a missing number, an exponent and control bytes.
        for (const char *noise : {"Datum 12.03.2024", "ST US 100.00 g", "1 2 g", "@#$", "ST,GS,",
                                  "ST,GS,+1e3 g", "\xff 100 g", "100.00 g \x01", "Waage bereit"})
            QTest::addRow("garbage %s", QByteArray(noise).toPercentEncoding().constData())
                << QByteArray(noise) << K::Garbage << 0.0 << State::Stable << false;
    }

    // Grams are compared only when the reading has a weight, so over and under rows skip that
    // column.
    void continuousLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(ContinuousLine::Kind, kind);
        QFETCH(double, grams);
        QFETCH(State, state);
        QFETCH(bool, marked);
        const ContinuousLine c = ScaleAnswers::parseContinuous(line);
        QCOMPARE(c.kind, kind);
        if (kind != ContinuousLine::Kind::Reading)
            return;
        QCOMPARE(c.reading.state, state);
        QCOMPARE(c.marked, marked);
        if (c.reading.hasWeight())
            QCOMPARE(c.reading.grams, grams);
    }

    // ---- the connection, fed through a fake line ----

    // How a scale answers, and what the connection makes of it.
    void sicsConnection_data()
    {
        // An empty column leaves that command out of the answer map, so the fake never answers it.
        QTest::addColumn<QByteArray>("i4"); // answer to I4; empty: none
        QTest::addColumn<QByteArray>("si"); // answer to SI; empty: none
        QTest::addColumn<bool>("split");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("words"); // in the status text
        QTest::addColumn<double>("grams");  // of the first reading, when Ready
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("serial");

        const QByteArray sn = "I4 A \"SN-77\"\r\n";
        QTest::newRow("grams") << sn << QByteArray("S S     100.00 g\r\n") << false << Status::Ready
                               << "verbunden" << 100.0 << State::Stable << "SN-77";
        QTest::newRow("kg") << sn << QByteArray("S D    0.31250 kg\r\n") << false << Status::Ready
                            << "verbunden" << 312.5 << State::Moving << "SN-77";
        // Each answer is split into two reads, so the connection has to reassemble the lines.
        QTest::newRow("lines split across reads")
            << sn << QByteArray("S S     100.00 g\r\n") << true << Status::Ready << "verbunden" << 100.0
            << State::Stable << "SN-77";
        QTest::newRow("over range") << sn << QByteArray("S +\r\n") << false << Status::Ready << "verbunden"
                                    << 0.0 << State::Over << "SN-77";
        // When I4 is refused, the serial number stays empty but weighing still goes ahead.
        QTest::newRow("I4 unknown to the scale")
            << QByteArray("ES\r\n") << QByteArray("S S 5.00 g\r\n") << false << Status::Ready << "verbunden"
            << 5.0 << State::Stable << "";
        // When I4 gets no answer, the connection moves on to SI after its answer timeout.
        QTest::newRow("I4 not answered") << QByteArray() << QByteArray("S S 5.00 g\r\n") << false
                                         << Status::Ready << "verbunden" << 5.0 << State::Stable << "";
        QTest::newRow("ES to SI") << sn << QByteArray("ES\r\n") << false << Status::ScaleError
                                  << "SI mit ES beantwortet: die Waage kennt den Befehl nicht" << 0.0
                                  << State::Stable << "SN-77";
        QTest::newRow("EL to SI") << sn << QByteArray("EL\r\n") << false << Status::ScaleError
                                  << "kann den Befehl jetzt nicht" << 0.0 << State::Stable << "SN-77";
        QTest::newRow("pounds") << sn << QByteArray("S S 1.00 lb\r\n") << false << Status::ScaleError
                                << "wiegt in lb" << 0.0 << State::Stable << "SN-77";
        QTest::newRow("busy") << sn << QByteArray("S I\r\n") << false << Status::Busy << "beschäftigt" << 0.0
                              << State::Stable << "SN-77";
        // The status text ends with the last unreadable line, in the form shown() produces.
        QTest::newRow("garbage") << sn << QByteArray("\x02\x7f#?!\r\n") << false << Status::Garbage
                                 << "unlesbare Zeilen, zuletzt: \\x02\\x7f#?!" << 0.0 << State::Stable
                                 << "SN-77";
        // With no answers at all, the status is NoAnswer and its text names the host and port.
        QTest::newRow("silent") << QByteArray() << QByteArray() << false << Status::NoAnswer
                                << "waage.local:4001 antwortet nicht" << 0.0 << State::Stable << "";
    }

    void sicsConnection()
    {
        QFETCH(QByteArray, i4);
        QFETCH(QByteArray, si);
        QFETCH(bool, split);
        QFETCH(Status, status);
        QFETCH(QString, words);
        QFETCH(double, grams);
        QFETCH(State, state);
        QFETCH(QString, serial);
        FakeScale scale;
        if (!i4.isEmpty())
            scale.answers.insert("I4", i4);
        if (!si.isEmpty())
            scale.answers.insert("SI", si);
        scale.split = split;
        ScaleConnection connection;
        connection.setPortFactory(scale.factory());
        connection.setTiming(quick());
        connection.setEndpoint(tcp(), ScaleProtocol::Sics);
        QSignalSpy readings(&connection, &ScaleConnection::reading);
        connection.start();
        // Checked right after start(), before any event runs, because FakeScale decides the open
        // on the next loop turn.
        QCOMPARE(connection.status(), Status::Connecting);
        // QTRY_COMPARE runs the event loop until the status matches or its default timeout runs
        // out.
        QTRY_COMPARE(connection.status(), status);
        QVERIFY2(connection.statusText().contains(words), qPrintable(connection.statusText()));
        QCOMPARE(connection.serialNumber(), serial);
        // Readings are emitted only in rows that end Ready; in every other row the spy stays
        // empty.
        if (status == Status::Ready) {
            QVERIFY(!readings.isEmpty());
            const auto first = readings.first().first().value<ScaleReading>();
            QCOMPARE(first.state, state);
            if (first.hasWeight())
                QCOMPARE(first.grams, grams);
        } else {
            QVERIFY(readings.isEmpty());
        }
        // The serial number is asked for first, then the weight again and again.
        QTRY_VERIFY(scale.ports.last()->line.commands.size() >= 3);
        QCOMPARE(scale.ports.last()->line.commands.first(), QByteArray("I4"));
        QCOMPARE(scale.ports.last()->line.commands.at(1), QByteArray("SI"));
    }

    // A port that cannot be opened, one that goes away, one that never answers the
    // connect: a status each, worded, and the connection comes back by itself.
    void faultsAndReconnect_data()
    {
        // Passed as an int because ScalePort::Fault is not declared as a metatype here.
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("words");
        using F = ScalePort::Fault;
        QTest::newRow("refused") << int(F::Refused) << "nicht erreichbar: die Verbindung wurde abgewiesen";
        QTest::newRow("no such port")
            << int(F::NoSuchPort) << "nicht erreichbar: den Anschluss gibt es nicht";
        QTest::newRow("host unknown")
            << int(F::HostNotFound) << "nicht erreichbar: den Rechner gibt es nicht";
        QTest::newRow("in use") << int(F::InUse) << "von einem anderen Programm belegt";
        // For Other, the text the port passed to failed() is shown.
        QTest::newRow("other: the system's words") << int(F::Other) << "nicht erreichbar: system detail";
    }

    void faultsAndReconnect()
    {
        QFETCH(int, fault);
        QFETCH(QString, words);
        FakeScale scale;
        scale.answers.insert("SI", "S S 1.00 g\r\n");
        // From now on every port's open fails with this row's fault on the next loop turn.
        scale.refusing = true;
        scale.refuse = ScalePort::Fault(fault);
        ScaleConnection connection;
        connection.setPortFactory(scale.factory());
        connection.setTiming(quick());
        connection.setEndpoint(tcp(), ScaleProtocol::Sics);
        connection.start();
        QTRY_COMPARE(connection.status(), Status::Unreachable);
        QVERIFY2(connection.statusText().contains(words), qPrintable(connection.statusText()));
        // Tried again and again, without a word more.
        QTRY_VERIFY(scale.ports.size() >= 3);
        QCOMPARE(connection.status(), Status::Unreachable);
        // The next port opens, SI is answered, and the connection reaches Ready on its own.
        scale.refusing = false;
        QTRY_COMPARE(connection.status(), Status::Ready);
    }

    void pulledAndBack()
    {
        FakeScale scale;
        scale.answers.insert("SI", "S S 1.00 g\r\n");
        ScaleConnection connection;
        connection.setPortFactory(scale.factory());
        connection.setTiming(quick());
        connection.setEndpoint(tcp(), ScaleProtocol::Sics);
        QSignalSpy tares(&connection, &ScaleConnection::tareDone);
        connection.start();
        QTRY_COMPARE(connection.status(), Status::Ready);
        // A tare asked for just before the cable goes is answered, not forgotten.
        connection.tare();
        FakePort *port = scale.ports.last();
        // The failure is raised synchronously, so the checks below, made without QTRY, show that
        // the status, its text and the tare's failed result are all set inside this call.
        port->events.failed(ScalePort::Fault::Closed, QString());
        QCOMPARE(connection.status(), Status::Lost);
        QVERIFY2(connection.statusText().contains(QStringLiteral("unterbrochen: die Gegenseite")),
                 qPrintable(connection.statusText()));
        QCOMPARE(tares.size(), 1);
        QCOMPARE(tares.first().first().toBool(), false);
        // While the scale stays away the status says so; then it is back by itself.
        scale.refusing = true;
        scale.refuse = ScalePort::Fault::Refused;
        QTRY_VERIFY(scale.ports.size() >= 3);
        QCOMPARE(connection.status(), Status::Lost);
        scale.refusing = false;
        QTRY_COMPARE(connection.status(), Status::Ready);
    }

    void openNeverAnswered()
    {
        FakeScale scale;
        scale.autoOpen = false;
        ScaleConnection connection;
        connection.setPortFactory(scale.factory());
        connection.setTiming(quick());
        connection.setEndpoint(tcp(), ScaleProtocol::Sics);
        connection.start();
        QTRY_COMPARE(connection.status(), Status::Unreachable);
        // The 300 from quick() appears as "0,3 s" because of the comma separator set in
        // initTestCase.
        QVERIFY2(connection.statusText().contains(QStringLiteral("keine Verbindung innerhalb von 0,3 s")),
                 qPrintable(connection.statusText()));
        // A second port shows the connection tries again after the open timed out.
        QTRY_VERIFY(scale.ports.size() >= 2);
    }

    void moduleMissing()
    {
        int tries = 0;
        ScaleConnection connection;
        // This factory always throws, so no port is ever made.
        connection.setPortFactory([&tries](const ScaleEndpoint &) -> std::unique_ptr<ScalePort> {
            ++tries;
            throw AppError(QStringLiteral("Die Anbindung fehlt."));
        });
        connection.setTiming(quick());
        connection.setEndpoint(tcp(), ScaleProtocol::Sics);
        connection.start();
        // Checked without QTRY: the AppError from the factory sets Unavailable inside start(), and
        // its text is used word for word.
        QCOMPARE(connection.status(), Status::Unavailable);
        QCOMPARE(connection.statusText(), QStringLiteral("Die Anbindung fehlt."));
        // Retries go on even though the factory has thrown.
        QTRY_VERIFY(tries >= 2);
    }

    // Silence opens the line afresh after a few timeouts (a TCP peer gone without a word),
    // and a late answer to a command that timed out does not stand in for another's.
    void silenceAndLateAnswers()
    {
        // Only I4 is answered; SI never is.
        FakeScale scale;
        scale.answers.insert("I4", "I4 A \"1\"\r\n");
        ScaleConnection connection;
        connection.setPortFactory(scale.factory());
        connection.setTiming(quick());
        connection.setEndpoint(tcp(), ScaleProtocol::Sics);
        QSignalSpy tares(&connection, &ScaleConnection::tareDone);
        connection.start();
        QTRY_COMPARE(connection.status(), Status::NoAnswer);
        // After enough unanswered SI commands the connection opens the line again, which makes a
        // second port.
        QTRY_VERIFY(scale.ports.size() >= 2);
        FakePort *port = scale.ports.last();
        // Waits until the new port has sent its SI, so the tare below has to queue behind it.
        QTRY_VERIFY(port->line.commands.contains("SI"));
        // The tare waits behind the pending SI; a tare answer that comes meanwhile is a late
        // one from before, not the answer to it.
        connection.tare();
        // This answer is pushed before T has even been written, so it must not count as the tare's
        // answer. The tare then fails with the no-answer text once its own wait runs out.
        port->line.push("T S 9.00 g\r\n");
        QTRY_COMPARE(tares.size(), 1);
        QCOMPARE(tares.first().first().toBool(), false);
        QVERIFY2(tares.first().at(1).toString().contains(QStringLiteral("antwortet nicht")),
                 qPrintable(tares.first().at(1).toString()));
    }

    void tareAndZero_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("words");
        // The expected text is empty, and contains() of an empty string is true, so a success is
        // not checked for any wording.
        QTest::newRow("tared") << QByteArray("T") << QByteArray("T S 120.00 g\r\n") << true << "";
        QTest::newRow("tare while moving") << QByteArray("T") << QByteArray("T I\r\n") << false
                                           << "nicht tariert: sie ist beschäftigt oder nicht ruhig";
        QTest::newRow("tare above range")
            << QByteArray("T") << QByteArray("T +\r\n") << false << "über dem zulässigen Bereich";
        QTest::newRow("tare ES") << QByteArray("T") << QByteArray("ES\r\n") << false
                                 << "T mit ES beantwortet";
        QTest::newRow("zeroed") << QByteArray("Z") << QByteArray("Z A\r\n") << true << "";
        QTest::newRow("zero below range") << QByteArray("Z") << QByteArray("Z -\r\n") << false
                                          << "nicht auf null gestellt: das Gewicht liegt unter";
    }

    void tareAndZero()
    {
        QFETCH(QByteArray, command);
        QFETCH(QByteArray, answer);
        QFETCH(bool, ok);
        QFETCH(QString, words);
        FakeScale scale;
        scale.answers.insert("SI", "S S 1.00 g\r\n");
        scale.answers.insert(command, answer);
        ScaleConnection connection;
        connection.setPortFactory(scale.factory());
        connection.setTiming(quick());
        connection.setEndpoint(tcp(), ScaleProtocol::Sics);
        // The spy watches tareDone or zeroDone, depending on the row's command.
        QSignalSpy done(&connection,
                        command == "T" ? &ScaleConnection::tareDone : &ScaleConnection::zeroDone);
        // Not connected yet: said at once.
        connection.start();
        // Before the connection is ready, the request fails at once, inside the call.
        command == "T" ? connection.tare() : connection.zero();
        QCOMPARE(done.size(), 1);
        QCOMPARE(done.takeFirst().first().toBool(), false);
        QTRY_COMPARE(connection.status(), Status::Ready);
        command == "T" ? connection.tare() : connection.zero();
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(done.first().first().toBool(), ok);
        QVERIFY2(done.first().at(1).toString().contains(words), qPrintable(done.first().at(1).toString()));
        // The weighing goes on afterwards.
        const qsizetype before = scale.ports.last()->line.commands.count("SI");
        QTRY_VERIFY(scale.ports.last()->line.commands.count("SI") > before);
        QCOMPARE(connection.status(), Status::Ready);
    }

    void continuousOutput()
    {
        // No answer map is needed: a continuous scale is sent no commands, only pushed lines.
        FakeScale scale;
        ScaleConnection connection;
        connection.setPortFactory(scale.factory());
        connection.setTiming(quick());
        connection.setEndpoint(tcp(), ScaleProtocol::Continuous);
        QSignalSpy readings(&connection, &ScaleConnection::reading);
        QSignalSpy tares(&connection, &ScaleConnection::tareDone);
        connection.start();
        QTRY_VERIFY(!scale.ports.isEmpty());
        FakeLine &line = scale.ports.last()->line;
        // Bytes pushed before the connection listens would not be read, so the test waits for a
        // listener first.
        QTRY_VERIFY(line.listeners() > 0);
        // The first line may be the tail of one sent before anyone listened.
        line.push("0.00 g\r\nUS,GS,+0000080.00 g\r\nST,GS,+00");
        QTRY_COMPARE(readings.size(), 1);
        QCOMPARE(readings.at(0).first().value<ScaleReading>(), (ScaleReading{State::Moving, 80}));
        // The completed line produces the stable 100 g reading.
        line.push("00100.00 g\r\n");
        QTRY_COMPARE(readings.size(), 2);
        QCOMPARE(readings.at(1).first().value<ScaleReading>(), (ScaleReading{State::Stable, 100}));
        QCOMPARE(connection.status(), Status::Ready);
        // Without marks: stable once it has not changed for the settle time.
        line.push("+   120.00 g\r\n");
        QTRY_COMPARE(readings.size(), 3);
        QCOMPARE(readings.at(2).first().value<ScaleReading>().state, State::Moving);
        // The comma operator pushes the same line on every QTRY retry; once it has stayed
        // unchanged for the settle time, the reading turns Stable.
        QTRY_VERIFY((line.push("+   120.00 g\r\n"),
                     readings.last().first().value<ScaleReading>() == ScaleReading{State::Stable, 120}));
        // Commands are not for such a scale.
        connection.tare();
        QCOMPARE(tares.size(), 1);
        QVERIFY(tares.first().at(1).toString().contains(QStringLiteral("nur")));
        QVERIFY(line.commands.isEmpty());
        // Noise alone, then nothing: each a status.
        line.push("\x01\x02\x03\r\n");
        // A line of noise alone sets Garbage; when nothing follows, the silence timeout then sets
        // NoAnswer.
        QTRY_COMPARE(connection.status(), Status::Garbage);
        QTRY_COMPARE(connection.status(), Status::NoAnswer);
    }

    // ---- the guided pour ----

    // A 2K recipe, 71 : 29 at a total of 1000 (targets 710 and 1000), tolerance 0.5 g.
    // Readings: "710S" stable, "705M" moving, "O"/"U" out of range; "K" moves on by key,
    // "T" tells the guide of a tare.
    void guideDecisions_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("events");
        QTest::addColumn<int>("component");     // afterwards, -1 finished
        QTest::addColumn<double>("target");     // afterwards
        QTest::addColumn<double>("overPoured"); // what the over-pour dialog gets, -1 none

        // Every reading is still below 710 minus the 0.5 g tolerance, so nothing happens.
        QTest::newRow("pouring: nothing yet") << "0S 300M 650S"
                                              << "- - -" << 0 << 710.0 << -1.0;
        // At 709.6, within the tolerance, a moving reading gives "reached"; the same reading once
        // stable moves on to the 1000 target.
        QTest::newRow("reached while moving, on when stable") << "709.6M 709.6S"
                                                              << "reached next" << 1 << 1000.0 << -1.0;
        // 710.5 is exactly at target plus tolerance, and the upper bound counts as inside.
        QTest::newRow("just inside above") << "710.5S"
                                           << "next" << 1 << 1000.0 << -1.0;
        // 710.6 is more than the tolerance above the target. It is an over-pour on component 0
        // with 710.6 poured, counted from 0.
        QTest::newRow("just outside above") << "710.6S"
                                            << "over" << 0 << 710.0 << 710.6;
        QTest::newRow("just outside below") << "709.4S"
                                            << "-" << 0 << 710.0 << -1.0;
        // 716 after 715 is not reported again, and a moving reading adds nothing.
        QTest::newRow("over-pour is told once") << "715S 716S 716M"
                                                << "over - -" << 0 << 710.0 << 715.0;
        // Dropping back to 705, below the target, arms the report again, so 716 is reported as a
        // second over-pour.
        QTest::newRow("over-pour again after taking some out") << "715S 705S 716S"
                                                               << "over - over" << 0 << 710.0 << 716.0;
        QTest::newRow("moving above the target is no over-pour yet") << "730M"
                                                                     << "-" << 0 << 710.0 << -1.0;
        // Component 1 began at the 710 reading, so 1012 means 302 poured, 12 g over the 1000
        // target.
        QTest::newRow("second component 12 g over: 302 g poured") << "710S 1012S"
                                                                  << "next over" << 1 << 1000.0 << 302.0;
        // Starting from 709.8, the same 1012 means 302.2 poured.
        QTest::newRow("poured counts from the reading it began at") << "709.8S 1012S"
                                                                    << "next over" << 1 << 1000.0 << 302.2;
        // 1000.3 finishes the recipe; after that, component reads -1, target 0, and further
        // readings give no event.
        QTest::newRow("both poured") << "710S 1000.3S 1000.3S"
                                     << "next finished -" << -1 << 0.0 << -1.0;
        // Over and under readings cause no event.
        QTest::newRow("out of range readings are no weights") << "O U 710S"
                                                              << "- - next" << 1 << 1000.0 << -1.0;
        // K moves on without a reaching reading; 800 is still below 1000, so nothing follows.
        QTest::newRow("on by key") << "500S K 800S"
                                   << "- - -" << 1 << 1000.0 << -1.0;
        // Taring at 150 keeps component 0, and counting starts again from 0.
        QTest::newRow("tare with the empty can starts afresh") << "150S T 0S 710S"
                                                               << "- - - next" << 1 << 1000.0 << -1.0;
        // At the tare, 800 is in the can, 90 g of it for component 1, so that component's
        // remaining target drops to 200.
        QTest::newRow("tare mid-pour moves the targets down") << "710S 800S T 0S 200S"
                                                              << "next - - - finished" << -1 << 0.0 << -1.0;
        // 212 is 12 over the 200 target; poured is 90 before the tare plus 212, which gives 302.
        QTest::newRow("over after a tare mid-pour") << "710S 800S T 212S"
                                                    << "next - - over" << 1 << 200.0 << 302.0;
    }

    void guideDecisions()
    {
        QFETCH(QString, steps);
        QFETCH(QString, events);
        QFETCH(int, component);
        QFETCH(double, target);
        QFETCH(double, overPoured);
        // The guide is built for 71 : 29 at a total of 1000 with a 0.5 g tolerance, as the comment
        // above the data describes.
        PourGuide guide(recipe({71, 29}), 1000, 0.5);
        QStringList got;
        // K and T each add "-", so the events string has one word for every step.
        for (const QString &step : steps.split(QLatin1Char(' '))) {
            if (step == QLatin1String("K")) {
                guide.moveOn();
                got << QStringLiteral("-");
            } else if (step == QLatin1String("T")) {
                guide.tared();
                got << QStringLiteral("-");
            } else {
                got << eventName(guide.feed(weighed(step)));
            }
        }
        QCOMPARE(got.join(QLatin1Char(' ')), events);
        QCOMPARE(guide.component(), component);
        QCOMPARE(double(guide.target()), target);
        if (overPoured < 0) {
            QVERIFY(!guide.overPoured());
        } else {
            QVERIFY(guide.overPoured());
            QCOMPARE(guide.overPoured()->component, component);
            // poured is compared with a small tolerance rather than exactly.
            QVERIFY(qAbs(double(guide.overPoured()->poured) - overPoured) < 1e-9);
        }
    }

    // The targets are the readings the window shows, cumulative in the recipe's order; a
    // component without amount has no step; a small one keeps a tolerance it cannot be
    // skipped within.
    void guideTargets()
    {
        // Against a total of 100, these shares at 1000 give 625, 0, 350, 25 and 0.2 g, so the
        // cumulative targets are 625, 975, 1000 and 1000.2, with no step for component 1.
        const AmountCalculation::RecipeShares r = recipe({62.5, 0, 35, 2.5, 0.02});
        PourGuide guide(r, 1000, 0.5);
        const AmountCalculation::Amounts shown =
            ScaleReadings::cumulative(AmountCalculation::exact(r.anteilGesamt, r.shares, 1000));
        QList<int> components;
        QStringList targets;
        for (const PourGuide::Step &step : guide.steps()) {
            components << step.component;
            targets << NumberText::formatAmount(step.target);
            // Each target, formatted, must equal the cumulative amount the window would show for
            // that component.
            QCOMPARE(targets.last(), shown[size_t(step.component)]);
        }
        QCOMPARE(components, (QList<int>{0, 2, 3, 4}));
        // The 0.2 g step keeps a tolerance of 0.1 instead of 0.5, so the step cannot be passed
        // without pouring any of it.
        QVERIFY(qAbs(double(guide.steps()[3].tolerance) - 0.1) < 1e-12);
        // 0,2 g of the last component: reached only once some of it is in.
        for (const char *stable : {"625S", "975S", "1000S"})
            guide.feed(weighed(QLatin1String(stable)));
        QCOMPARE(guide.component(), 4);
        // 1000 is 0.2 g below the 1000.2 target, outside the 0.1 tolerance, so nothing happens.
        QCOMPARE(guide.feed(weighed(QStringLiteral("1000S"))), PourGuide::Event::None);
        // 1000.15 is within 0.1 of 1000.2, so the recipe finishes, with 0.15 g of component 4 in
        // the can.
        QCOMPARE(guide.feed(weighed(QStringLiteral("1000.15S"))), PourGuide::Event::Finished);
        QVERIFY(qAbs(double(guide.inCan(4)) - 0.15) < 1e-9);
    }

    // The over-pour correction's new total: the components before the one that went over
    // are topped up, the later ones poured whole, from what is in the can.
    void guideAfterCorrection()
    {
        // The targets are 500, 710 and 1000.
        const AmountCalculation::RecipeShares r = recipe({50, 21, 29});
        PourGuide guide(r, 1000, 0.5);
        QCOMPARE(guide.feed(weighed(QStringLiteral("500S"))), PourGuide::Event::MovedOn);
        // 723 is 13 g over 710, so component 1 has 223 g poured, counted from the 500 reading.
        QCOMPARE(guide.feed(weighed(QStringLiteral("723S"))), PourGuide::Event::OverPour);
        QCOMPARE(guide.component(), 1);
        const auto over = guide.overPoured();
        QVERIFY(qAbs(double(over->poured) - 223) < 1e-9);
        // correct() takes the three shares as a vector, together with the share total, the mix
        // total, the component that went over and the amount poured.
        const std::vector<double> shares(r.shares.begin(), r.shares.begin() + 3);
        const OverPour::Correction correction =
            OverPour::correct(shares, r.anteilGesamt, 1000, over->component, over->poured);
        guide.takeTotal(double(correction.total));

        QCOMPARE(guide.total(), double(correction.total));
        // Component 1 is already over and needs no step; only component 0, to top up, and
        // component 2 are left.
        QCOMPARE(guide.steps().size(), size_t(2));
        QCOMPARE(guide.steps()[0].component, 0);
        QCOMPARE(guide.steps()[1].component, 2);
        // Each step's target is the 723 reading plus the cumulative amounts to add, in step order.
        long double reading = 723;
        for (const PourGuide::Step &step : guide.steps()) {
            const OverPour::Line &line = correction.lines[size_t(step.component)];
            QVERIFY(qAbs(double(step.amount - line.toAdd)) < 1e-6);
            reading += line.toAdd;
            QVERIFY(qAbs(double(step.target - reading)) < 1e-6);
        }
        // After the new total, the guide starts again at the first remaining step, component 0.
        QCOMPARE(guide.component(), 0);
        QVERIFY(qAbs(double(guide.toAdd() - correction.lines[0].toAdd)) < 1e-6);
        // Topped up and poured on: finished at the new total.
        const double first = double(guide.steps()[0].target);
        QCOMPARE(guide.feed({State::Stable, first}), PourGuide::Event::MovedOn);
        QCOMPARE(guide.feed({State::Stable, double(guide.steps()[1].target)}), PourGuide::Event::Finished);
        // After finishing, each component's amount in the can matches the correction's target for
        // it.
        for (int i = 0; i < 3; ++i)
            QVERIFY(qAbs(double(guide.inCan(i) - correction.lines[size_t(i)].target)) < 1e-6);
    }

    // ---- the settings ----

    void settingsRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Velmora.ini"));
        // The file uses CR LF line ends and holds a key from another section, so the test can
        // check the file is left alone.
        const QByteArray before = "[Test]\r\nSprache=1\r\n\r\n";
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before);
        }
        // Nothing set: the file stays as it was, byte for byte.
        {
            // Reading and writing empty settings must leave the file byte for byte as it was.
            IniStore store;
            QVERIFY(store.setFileName(path));
            ScaleSettings none;
            none.read(store);
            QVERIFY(!none.configured());
            none.write(store);
        }
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), before);
        }
        ScaleSettings set;
        set.Anschluss = QStringLiteral("192.168.0.20:4001");
        set.Baudrate = QStringLiteral("19200");
        set.Protokoll = ScaleSettings::protocolName(ScaleProtocol::Continuous);
        set.Toleranz = ScaleSettings::toleranceText(0.2);
        {
            IniStore store;
            QVERIFY(store.setFileName(path));
            set.write(store);
        }
        IniStore store;
        QVERIFY(store.setFileName(path));
        ScaleSettings read;
        read.read(store);
        QCOMPARE(read.Anschluss, set.Anschluss);
        QCOMPARE(read.Baudrate, set.Baudrate);
        QCOMPARE(read.Protokoll, set.Protokoll);
        // The tolerance is stored with a point, even though the display separator is a comma.
        QCOMPARE(read.Toleranz, QStringLiteral("0.2"));
        QVERIFY(read.configured());
        QCOMPARE(read.protocol(), ScaleProtocol::Continuous);
        QCOMPARE(read.tolerance(), 0.2);
        QCOMPARE(read.baudRate(), 19200);
        QCOMPARE(read.endpoint().kind, ScaleEndpoint::Kind::Tcp);
        QCOMPARE(read.endpoint().host, QStringLiteral("192.168.0.20"));
        QCOMPARE(read.endpoint().port, quint16(4001));
        // Exactly these four keys are written to the settings section, in this order.
        QCOMPARE(store.keyNames(ScaleSettings::section()),
                 (QStringList{"Anschluss", "Baudrate", "Protokoll", "Toleranz"}));
        // The program's other keys are untouched.
        QCOMPARE(store.readString(QStringLiteral("Test\\Sprache")), QStringLiteral("1"));
    }

    void settingsValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected"); // what it reads as, or "!" and words of the refusal

        // The empty key sets nothing, so the row shows the defaults: protocol SICS, 9600 baud, 0.5
        // g tolerance, and "-" for not configured.
        QTest::newRow("defaults") << ""
                                  << ""
                                  << "SICS 9600 0.5 -";
        QTest::newRow("serial device") << "Anschluss"
                                       << "/dev/ttyUSB0"
                                       << "serial /dev/ttyUSB0";
        // A path starting with / stays a serial device, even when it contains colons.
        QTest::newRow("device path with colons")
            << "Anschluss"
            << "/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0"
            << "serial /dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0";
        QTest::newRow("windows port") << "Anschluss"
                                      << "COM3"
                                      << "serial COM3";
        // Blanks around the value are trimmed before host and port are split.
        QTest::newRow("host and port") << "Anschluss"
                                       << " waage-1.local:4001 "
                                       << "tcp waage-1.local 4001";
        // The IPv6 host comes without its brackets.
        QTest::newRow("IPv6") << "Anschluss"
                              << "[::1]:8001"
                              << "tcp ::1 8001";
        // The port must be from 1 to 65535, so 0 and 70000 are both refused.
        QTest::newRow("port 0") << "Anschluss"
                                << "waage:0"
                                << "!zwischen 1 und 65535";
        QTest::newRow("port too high") << "Anschluss"
                                       << "waage:70000"
                                       << "!zwischen 1 und 65535";
        QTest::newRow("port no number") << "Anschluss"
                                        << "waage:abc"
                                        << "!weder ein Anschluss";
        // A blank inside the value makes it neither a device nor a host and port.
        QTest::newRow("blanks") << "Anschluss"
                                << "dev tty"
                                << "!weder ein Anschluss";
        // A decimal comma is accepted, and toleranceText gives the value back with a point.
        QTest::newRow("comma tolerance") << "Toleranz"
                                         << "0,25"
                                         << "0.25";
        QTest::newRow("tolerance zero") << "Toleranz"
                                        << "0"
                                        << "!keine Grammzahl über 0";
        QTest::newRow("tolerance negative") << "Toleranz"
                                            << "-1"
                                            << "!keine Grammzahl über 0";
        QTest::newRow("tolerance text") << "Toleranz"
                                        << "fein"
                                        << "!keine Grammzahl über 0";
        QTest::newRow("continuous") << "Protokoll"
                                    << "kontinuierlich"
                                    << "Kontinuierlich";
        // The German and the English protocol name are both accepted.
        QTest::newRow("continuous, English") << "Protokoll"
                                             << "continuous"
                                             << "Kontinuierlich";
        // The refusal repeats the unknown protocol name.
        QTest::newRow("unknown protocol") << "Protokoll"
                                          << "Modbus"
                                          << "!Protokoll \"Modbus\"";
        QTest::newRow("baud") << "Baudrate"
                              << "2400"
                              << "2400";
        QTest::newRow("baud zero") << "Baudrate"
                                   << "0"
                                   << "!keine Zahl über 0";
    }

    // Sets only the field named by the row, then reads it back through the getter that checks it;
    // a getter that refuses throws AppError.
    void settingsValues()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        ScaleSettings s;
        if (key == QLatin1String("Anschluss"))
            s.Anschluss = value;
        else if (key == QLatin1String("Toleranz"))
            s.Toleranz = value;
        else if (key == QLatin1String("Protokoll"))
            s.Protokoll = value;
        else if (key == QLatin1String("Baudrate"))
            s.Baudrate = value;
        QString got;
        try {
            if (key.isEmpty()) {
                got = QStringLiteral("%1 %2 %3 %4")
                          .arg(ScaleSettings::protocolName(s.protocol()))
                          .arg(s.baudRate())
                          .arg(ScaleSettings::toleranceText(s.tolerance()))
                          .arg(s.configured() ? QStringLiteral("+") : QStringLiteral("-"));
            } else if (key == QLatin1String("Anschluss")) {
                const ScaleEndpoint e = s.endpoint();
                got = e.kind == ScaleEndpoint::Kind::Serial
                          ? QStringLiteral("serial %1").arg(e.device)
                          : QStringLiteral("tcp %1 %2").arg(e.host).arg(e.port);
            } else if (key == QLatin1String("Toleranz")) {
                got = ScaleSettings::toleranceText(s.tolerance());
            } else if (key == QLatin1String("Protokoll")) {
                got = ScaleSettings::protocolName(s.protocol());
            } else {
                got = QString::number(s.baudRate());
            }
        } catch (const AppError &e) {
            // A refusal is expected only for rows whose expected text starts with "!", and the
            // error text must contain the rest.
            QVERIFY2(expected.startsWith(QLatin1Char('!')), qPrintable(e.text()));
            QVERIFY2(e.text().contains(expected.mid(1)), qPrintable(e.text()));
            return;
        }
        QCOMPARE(got, expected);
    }
};

// Runs with a QCoreApplication and no GUI; the moc include below is needed because TestScale
// declares Q_OBJECT in this .cpp file.
QTEST_GUILESS_MAIN(TestScale)
#include "tst_scale.moc"
