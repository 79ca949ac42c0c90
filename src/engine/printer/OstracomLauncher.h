#pragma once

#include "base/MessageText.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <memory>

class QProcess;

namespace ruvo {

// Starts the communication program of an exchange folder and makes sure it
// does not outlive the work it was started for: it holds the serial port, so
// one left running blocks every later transfer. The native "ostracom" is
// used when it is there and may be run, else "ostracom.exe" through wine when
// wine is installed. Never through a shell.
//
// While the program runs, its process id is kept in ostracom.pid in the
// exchange folder, so a run that ended without closing it (a crash, a power
// cut of the caller) is found at the next start.
class OstracomLauncher : public QObject
{
    Q_OBJECT

public:
    static constexpr int TerminateWaitMs = 1000; // after a polite terminate, before a kill

    explicit OstracomLauncher(QString folder, QObject* parent = nullptr);
    // Ends a program still running, as endNow() does.
    ~OstracomLauncher() override;

    void setTexts(MessageText texts) { m_texts = std::move(texts); }
    // The time the program gets to close by itself after the close command.
    void setGracePeriod(int milliseconds) { m_graceMs = std::max(0, milliseconds); }

    bool start(QString& error);
    bool isRunning() const;
    // The id of the program started last; 0 when none was started.
    qint64 processId() const { return m_pid; }

    // Lets the program end by itself within the grace period after the close
    // command (written here unless the caller has just written it), then
    // terminates and at last kills it, without blocking. ended() follows once
    // it is gone.
    void endLater(bool writeClose);
    // Writes the close command and waits for the program to end, terminating
    // and killing it when it does not. Blocks for at most the grace period and
    // TerminateWaitMs, plus the time a kill takes.
    void endNow();

    // A program that an earlier run of this folder left running, named by the
    // pid file, is ended the way endNow() ends one. Returns its process id, or
    // 0 when none ran; a pid file whose process is gone or is no communication
    // program is only removed.
    static qint64 endStale(const QString& folder, int graceMs);

    // The program and its arguments that start() would run.
    static bool command(const QString& folder, QString& program, QStringList& arguments, QString& error,
                        const MessageText& texts = {});

    static QString pidFileName() { return QStringLiteral("ostracom.pid"); }

Q_SIGNALS:
    void ended();

private:
    void onFinished();
    void removePidFile() const;

    QString m_folder;
    MessageText m_texts;
    int m_graceMs = 3000;
    std::unique_ptr<QProcess> m_process;
    qint64 m_pid = 0;
    QTimer m_terminateTimer;
    QTimer m_killTimer;
};

} // namespace ruvo
