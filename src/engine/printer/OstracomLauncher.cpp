/*
 * Starts the communication program as a child process that this object owns, records its id in the
 * pid file, and ends it in stages: first the close command G, then terminate, then kill. start()
 * gets the program from command(), ends any child still running, and writes the pid file;
 * onFinished() stops both timers, removes the pid file only while it still holds our id, and emits
 * ended(). endLater() runs the stages on two single-shot timers, while endNow() runs them and
 * blocks. endStale() runs them by process id on a program an earlier run left, once probe() has
 * found by its name that it is one.
 */
#include "OstracomLauncher.h"

#include "OstracomFiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>
#include <limits>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

namespace ruvo {

namespace {

// What a process id turns out to be. Only Ours lets endStale() send the close command and signals;
// Gone and Foreign both just drop the pid file.
enum class Probe
{
    Gone,
    Ours,    // a communication program
    Foreign, // some other program, or one we may not touch
};

// Takes the last path component of the first two arguments, split at both slash kinds, and
// compares it with ostracom or ostracom.exe in any case. The second argument covers a start
// through wine, where the first is wine itself. For example, "C:\\x\\OSTRACOM.EXE" matches.
bool namesOstracom(const QStringList& arguments)
{
    // The program itself, or the file that wine runs.
    for (const QString& argument : arguments.mid(0, 2)) {
        const QString name = argument.section(u'/', -1).section(u'\\', -1);
        if (name.compare(QLatin1String("ostracom"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("ostracom.exe"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Runs a helper directly and returns its standard output. A helper that cannot start or does not
// finish within five seconds gives an empty string, which the callers read as Gone.
QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments, QIODevice::ReadOnly);
    if (!tool.waitForFinished(5000))
        return {};
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

Probe probe(qint64 pid)
{
    // Ids that are not positive or do not fit 32 bits are gone without any system call. This
    // includes the 0 that pidInFile() returns for an unreadable pid file.
    if (pid <= 0 || pid > std::numeric_limits<qint32>::max())
        return Probe::Gone;
#if defined(Q_OS_UNIX)
    // Signal 0 delivers nothing; it only tests whether the process exists and whether we may
    // signal it.
    if (::kill(static_cast<pid_t>(pid), 0) != 0)
        return errno == EPERM ? Probe::Foreign : Probe::Gone; // another user's process is never ours
    const QString proc = QStringLiteral("/proc/%1/").arg(pid);
    // Whether /proc/self/stat exists decides whether /proc can be read on this system at all.
    if (QFileInfo::exists(QStringLiteral("/proc/self/stat"))) {
        QFile stat(proc + QStringLiteral("stat"));
        if (!stat.open(QIODevice::ReadOnly))
            return Probe::Gone;
        // A process that has ended but not yet been collected by its parent is gone for us.
        const QByteArray fields = stat.readAll();
        // The state letter follows the last ')', because the command name in parentheses may
        // itself hold ')' or spaces. For example, "123 (a) b) S 1" gives "S".
        const QByteArray state = fields.mid(fields.lastIndexOf(')') + 1).trimmed().left(1);
        if (state == "Z" || state == "X")
            return Probe::Gone;
        QFile cmdline(proc + QStringLiteral("cmdline"));
        if (!cmdline.open(QIODevice::ReadOnly))
            return Probe::Foreign;
        QStringList arguments;
        // The command line holds its arguments separated by NUL bytes.
        for (const QByteArray& argument : cmdline.readAll().split('\0'))
            arguments << QString::fromLocal8Bit(argument);
        return namesOstracom(arguments) ? Probe::Ours : Probe::Foreign;
    }
    // Without /proc, ps tells the program's name.
    const QString name = runTool(QStringLiteral("ps"), {QStringLiteral("-p"), QString::number(pid),
                                                        QStringLiteral("-o"), QStringLiteral("comm=")})
                             .trimmed();
    if (name.isEmpty())
        return Probe::Gone;
    return namesOstracom({name}) ? Probe::Ours : Probe::Foreign;
#elif defined(Q_OS_WIN)
    // With CSV output and no header, a match is a line that starts with the quoted image name.
    // When nothing matches, tasklist prints an unquoted message instead.
    const QString line = runTool(QStringLiteral("tasklist"),
                                 {QStringLiteral("/FI"), QStringLiteral("PID eq %1").arg(pid),
                                  QStringLiteral("/FO"), QStringLiteral("CSV"), QStringLiteral("/NH")})
                             .trimmed();
    if (!line.startsWith(u'"'))
        return Probe::Gone;
    // The text between the first two quotes is the image name.
    return namesOstracom({line.section(u'"', 1, 1)}) ? Probe::Ours : Probe::Foreign;
#else
    return Probe::Foreign; // nothing tells us what runs under this id: leave it alone
#endif
}

// Sends SIGTERM, or SIGKILL when forced; on Windows it runs taskkill, with /F when forced. Other
// platforms do nothing.
void signalProcess(qint64 pid, bool force)
{
#if defined(Q_OS_UNIX)
    ::kill(static_cast<pid_t>(pid), force ? SIGKILL : SIGTERM);
#elif defined(Q_OS_WIN)
    QStringList arguments{QStringLiteral("/PID"), QString::number(pid)};
    if (force)
        arguments.prepend(QStringLiteral("/F"));
    runTool(QStringLiteral("taskkill"), arguments);
#else
    Q_UNUSED(pid);
    Q_UNUSED(force);
#endif
}

// Polls every 20 ms. Foreign also ends the wait, so an id that now names another program counts as
// gone. The result is false only when the deadline passes.
bool waitUntilGone(qint64 pid, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (probe(pid) == Probe::Ours) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

qint64 pidInFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    // Only the first line is read, at most 32 bytes of it. Anything that is not a positive number
    // gives 0, as a missing file does.
    const qint64 pid = file.readLine(32).trimmed().toLongLong(&ok);
    return ok && pid > 0 ? pid : 0;
}

} // namespace

OstracomLauncher::OstracomLauncher(QString folder, QObject* parent)
    : QObject(parent), m_folder(std::move(folder))
{
    m_terminateTimer.setSingleShot(true);
    m_killTimer.setSingleShot(true);
    // The grace period runs out: terminate, then arm the kill timer for TerminateWaitMs.
    connect(&m_terminateTimer, &QTimer::timeout, this, [this] {
        // A program that ended already has gone through onFinished(), which emits ended().
        if (!isRunning())
            return;
        m_process->terminate();
        m_killTimer.start(TerminateWaitMs);
    });
    connect(&m_killTimer, &QTimer::timeout, this, [this] {
        if (isRunning())
            m_process->kill();
    });
}

OstracomLauncher::~OstracomLauncher()
{
    // Nobody is left to hear about the end.
    blockSignals(true);
    endNow();
}

bool OstracomLauncher::command(const QString& folder, QString& program, QStringList& arguments,
                               QString& error, const MessageText& texts)
{
    // The native program wins when it is an executable file. Otherwise ostracom.exe is run through
    // the wine found on the search path. Error 3305 means the .exe is there but wine is not; 3304
    // means neither program was found.
    const QDir dir(folder);
    const QFileInfo native(dir.filePath(QStringLiteral("ostracom")));
    if (native.isFile() && native.isExecutable()) {
        program = native.absoluteFilePath();
        arguments.clear();
        return true;
    }
    const QFileInfo windows(dir.filePath(QStringLiteral("ostracom.exe")));
    const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
    if (windows.isFile() && !wine.isEmpty()) {
        program = wine;
        arguments = {windows.absoluteFilePath()};
        return true;
    }
    error = texts(windows.isFile() ? 3305 : 3304, {QDir::toNativeSeparators(dir.absolutePath())});
    return false;
}

bool OstracomLauncher::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

bool OstracomLauncher::start(QString& error)
{
    QString program;
    QStringList arguments;
    if (!command(m_folder, program, arguments, error, m_texts))
        return false;
    // The earlier child is ended first, so only one program holds the serial port.
    if (isRunning())
        endNow();
    // Timers left armed by an earlier endLater() would otherwise terminate the new process.
    m_terminateTimer.stop();
    m_killTimer.stop();
    // Owned by us rather than detached, so we can always end it. It gets none
    // of our standard streams, so a pipe reading our output ends with us.
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(program);
    m_process->setArguments(arguments);
    m_process->setWorkingDirectory(m_folder);
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    connect(m_process.get(), &QProcess::finished, this, &OstracomLauncher::onFinished);
    m_process->start();
    // On failure the process is dropped, so isRunning() is false and no pid file is written.
    if (!m_process->waitForStarted()) {
        error = m_texts(3306, {QDir::toNativeSeparators(program), m_process->errorString()});
        m_process.reset();
        return false;
    }
    m_pid = m_process->processId();
    // QSaveFile replaces the file atomically. A pid file that cannot be written does not make
    // start() fail.
    QSaveFile pidFile(QDir(m_folder).filePath(pidFileName()));
    if (pidFile.open(QIODevice::WriteOnly)) {
        pidFile.write(QByteArray::number(m_pid) + '\n');
        pidFile.commit();
    }
    return true;
}

void OstracomLauncher::endLater(bool writeClose)
{
    if (!isRunning()) {
        // Queued rather than emitted here, so the caller always receives ended() after this call
        // returns, as it would for a program that ends later.
        QTimer::singleShot(0, this, &OstracomLauncher::ended);
        return;
    }
    if (writeClose)
        OstracomFiles(m_folder).MakeCtrl(u'G');
    // Further calls while ending is under way do not restart the grace period.
    if (!m_terminateTimer.isActive() && !m_killTimer.isActive())
        m_terminateTimer.start(m_graceMs);
}

void OstracomLauncher::endNow()
{
    if (!isRunning())
        return;
    m_terminateTimer.stop();
    m_killTimer.stop();
    OstracomFiles(m_folder).MakeCtrl(u'G');
    // The same stages as the timers take, but blocking: the grace period, then TerminateWaitMs
    // after terminate, then TerminateWaitMs after kill.
    if (!m_process->waitForFinished(m_graceMs)) {
        m_process->terminate();
        if (!m_process->waitForFinished(TerminateWaitMs)) {
            m_process->kill();
            m_process->waitForFinished(TerminateWaitMs);
        }
    }
}

void OstracomLauncher::onFinished()
{
    m_terminateTimer.stop();
    m_killTimer.stop();
    removePidFile();
    Q_EMIT ended();
}

void OstracomLauncher::removePidFile() const
{
    // Only our own: another program's entry is not ours to drop.
    const QString path = QDir(m_folder).filePath(pidFileName());
    // Pid file removal happens only while the file names our process. A file rewritten by another
    // launcher of the same folder stays.
    if (pidInFile(path) == m_pid)
        QFile::remove(path);
}

qint64 OstracomLauncher::endStale(const QString& folder, int graceMs)
{
    const QString path = QDir(folder).filePath(pidFileName());
    if (!QFile::exists(path))
        return 0;
    const qint64 pid = pidInFile(path);
    // A process id of 0 from an unreadable file, a finished process and a foreign program all
    // count here.
    if (probe(pid) != Probe::Ours) {
        QFile::remove(path);
        return 0;
    }
    OstracomFiles(folder).MakeCtrl(u'G');
    // The stages of endNow(), applied by id because no QProcess of ours holds this program.
    if (!waitUntilGone(pid, graceMs)) {
        signalProcess(pid, false);
        if (!waitUntilGone(pid, TerminateWaitMs)) {
            signalProcess(pid, true);
            waitUntilGone(pid, TerminateWaitMs);
        }
    }
    // The file is removed and the id returned whatever the last wait reported.
    QFile::remove(path);
    return pid;
}

} // namespace ruvo
