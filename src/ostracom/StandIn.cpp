/*
 * Imitates a communication program through files in one folder. Options from Ostctrl.txt are read
 * once at construction, and a 50 ms timer then drives everything. Each tick ends the program after
 * too long without a command, takes a command from CTRL.TXT, and, while sending, marks lines of
 * tx.txt with '*'. The same lines are copied to printer.txt. Once every line is marked, it answers
 * an empty rx.txt either at once or line by line on a second timer. Every step is logged to a
 * time-stamped file under OstraCOM_log.
 */
#include "StandIn.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Tick interval, also used for pacing: with paceMs 5, each tick sends 50 / 5 = 10 lines.
constexpr int TickMs = 50;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

StandIn::Options StandIn::Options::parse(const QString& text)
{
    Options options;
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        // The value is everything after the first space, trimmed, so "-p COM3" gives "COM3".
        // Unknown lines are ignored, and a non-numeric value reads as 0, so "-idle x" becomes 1
        // second.
        const QString value = line.section(u' ', 1).trimmed();
        if (line.startsWith(QLatin1String("-p ")))
            options.port = value;
        else if (line.startsWith(QLatin1String("-m ")))
            options.ethernet = value == QLatin1String("1");
        else if (line.startsWith(QLatin1String("-d ")))
            options.address = value.startsWith(QLatin1String("00#")) ? value.mid(3) : value;
        else if (line.startsWith(QLatin1String("-stall ")))
            options.stallAfter = value.toInt();
        else if (line == QLatin1String("-ignore"))
            options.ignoreCommands = true;
        else if (line.startsWith(QLatin1String("-linepace ")))
            options.paceMs = std::max(0, value.toInt());
        else if (line.startsWith(QLatin1String("-answerpace ")))
            options.answerPaceMs = std::max(0, value.toInt());
        else if (line == QLatin1String("-noanswer"))
            options.noAnswer = true;
        else if (line.startsWith(QLatin1String("-idle ")))
            options.idleSeconds = std::max(1, value.toInt());
    }
    return options;
}

StandIn::StandIn(const QString& folder, QObject* parent) : QObject(parent), m_folder(folder)
{
    // A missing Ostctrl.txt reads as empty, leaving every option at its default.
    m_options = Options::parse(QString::fromLatin1(readAll(path(QStringLiteral("Ostctrl.txt")))));
    const QDir logs(QDir(m_folder).filePath(QStringLiteral("OstraCOM_log")));
    QDir().mkpath(logs.path());
    m_log.setFileName(logs.filePath(
        QDateTime::currentDateTime().toString(QStringLiteral("'ostracom-'yyyyMMdd-HHmmss'.log'"))));
    m_log.open(QIODevice::Append | QIODevice::Text);
    log(QStringLiteral("started: port %1, %2, address %3")
            .arg(m_options.port, m_options.ethernet ? QStringLiteral("Ethernet") : QStringLiteral("RS-232"),
                 m_options.address));
    m_lastCommand = QDateTime::currentDateTime();
    connect(&m_timer, &QTimer::timeout, this, &StandIn::onTick);
    m_timer.start(TickMs);
    connect(&m_answerTimer, &QTimer::timeout, this, &StandIn::writeAnswerLine);
}

// Finds name case-insensitively among the folder's files; when none matches, it returns the plain
// path so a caller may create it.
QString StandIn::path(const QString& name) const
{
    const QDir dir(m_folder);
    for (const QString& entry : dir.entryList(QDir::Files)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return dir.filePath(name);
}

void StandIn::log(const QString& text)
{
    m_log.write((QDateTime::currentDateTime().toString(Qt::ISODate) + u' ' + text + u'\n').toUtf8());
    m_log.flush();
}

void StandIn::onTick()
{
    if (m_lastCommand.secsTo(QDateTime::currentDateTime()) > m_options.idleSeconds) {
        log(QStringLiteral("no command for %1 seconds, ending").arg(m_options.idleSeconds));
        QCoreApplication::quit();
        return;
    }
    if (!m_options.ignoreCommands)
        takeCommand();
    if (m_sending)
        sendLines(m_options.paceMs == 0 ? 1000000 : std::max(1, TickMs / m_options.paceMs));
}

void StandIn::takeCommand()
{
    const QString file = path(QStringLiteral("CTRL.TXT"));
    if (!QFile::exists(file))
        return;
    const QByteArray command = readAll(file).trimmed();
    // The file is removed before acting on it; if removal fails, the command is left for the next
    // tick.
    if (!QFile::remove(file))
        return;
    m_lastCommand = QDateTime::currentDateTime();
    log(QStringLiteral("command %1").arg(QString::fromLatin1(command)));
    // "R" resets the run so it can be sent and answered anew. Other unknown commands are only
    // logged.
    if (command == "R") {
        m_sending = false;
        m_answered = false;
        m_sentThisRun = 0;
        m_delivered.clear();
        m_answerTimer.stop();
        m_answerLines.clear();
    } else if (command == "s") {
        m_sending = true;
    } else if (command == "S") {
        m_sending = false;
    } else if (command == "G") {
        log(QStringLiteral("closing"));
        QCoreApplication::quit();
    }
}

void StandIn::sendLines(int count)
{
    const QString txPath = path(QStringLiteral("tx.txt"));
    QByteArray tx = readAll(txPath);
    QByteArray printerSide;
    qsizetype at = 0;
    bool changed = false;
    bool allSent = true;
    while (at < tx.size()) {
        qsizetype end = tx.indexOf('\n', at);
        end = end < 0 ? tx.size() : end + 1;
        // A line counts as unsent when it has at least three bytes and its third byte is not '*';
        // shorter lines are passed over.
        if (end - at >= 3 && tx[at + 2] != '*') {
            // With stallAfter at -1 there is no stall; hitting either limit leaves allSent false,
            // so no answer comes yet.
            if (count == 0 || (m_options.stallAfter >= 0 && m_sentThisRun >= m_options.stallAfter)) {
                allSent = false;
                break;
            }
            // The printer gets the line as it was; the file keeps the sent mark.
            printerSide += tx.mid(at, end - at);
            tx[at + 2] = '*';
            ++m_sentThisRun;
            --count;
            changed = true;
        }
        at = end;
    }
    if (changed) {
        // QSaveFile replaces tx.txt only on commit, so a reader never sees a half-written file.
        QSaveFile file(txPath);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(tx);
            file.commit();
        }
        QFile printer(QDir(m_folder).filePath(QStringLiteral("printer.txt")));
        if (printer.open(QIODevice::Append)) {
            printer.write(printerSide);
            // A last line without a newline gets CRLF so the next batch starts on its own line.
            if (!printerSide.endsWith('\n'))
                printer.write("\r\n");
        }
        m_delivered += printerSide;
        log(QStringLiteral("sent %1 lines").arg(m_sentThisRun));
    }
    // This also holds when tx.txt is missing or empty, since the loop then marks nothing.
    if (allSent && !m_answered)
        answerRequest();
}

void StandIn::answerRequest()
{
    // A request empties rx.txt before it starts; anything else leaves it alone.
    const QString rxPath = path(QStringLiteral("rx.txt"));
    if (!QFile::exists(rxPath) || QFileInfo(rxPath).size() > 0 || m_options.noAnswer)
        return;
    // Set before writing so later ticks do not answer again until an "R" clears it.
    m_answered = true;
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyHHmm"));
    QStringList lines;
    // This test comes first because "00KB000202" also contains "00KB00".
    if (m_delivered.contains("00KB000202")) {
        lines << QStringLiteral("00B1X ") + now << QStringLiteral("00B2A10012000345670")
              << QStringLiteral("00B2B10003000012990") << QStringLiteral("00B2P000101001200000349");
    } else if (m_delivered.contains("00KB00")) {
        lines << QStringLiteral("00B1O ") + now << QStringLiteral("00B2O01000012000045670")
              << QStringLiteral("00B2O02000007000021990");
    } else {
        lines << QStringLiteral("00B1Z ") + now << QStringLiteral("00B2A10020000567890")
              << QStringLiteral("00B2T07000001234500");
    }
    lines << QStringLiteral("00B3") + now;
    if (m_options.answerPaceMs > 0) {
        // A slow printer: the answer grows a line at a time.
        m_answerLines = lines;
        // The first line is written at once, and the timer writes the rest.
        writeAnswerLine();
        m_answerTimer.start(m_options.answerPaceMs);
        return;
    }
    QSaveFile file(rxPath);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
        file.commit();
    }
    log(QStringLiteral("answered the request with %1 lines").arg(lines.size()));
}

void StandIn::writeAnswerLine()
{
    if (m_answerLines.isEmpty()) {
        m_answerTimer.stop();
        return;
    }
    QFile file(path(QStringLiteral("rx.txt")));
    // If rx.txt cannot be opened, the line stays queued for the next timeout.
    if (file.open(QIODevice::Append))
        file.write(m_answerLines.takeFirst().toLatin1() + "\r\n");
    log(QStringLiteral("answered a line, %1 to come").arg(m_answerLines.size()));
    if (m_answerLines.isEmpty())
        m_answerTimer.stop();
}
