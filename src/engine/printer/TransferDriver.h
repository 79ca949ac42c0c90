#pragma once

#include "OstracomFiles.h"
#include "OstracomLauncher.h"
#include "ProgressText.h"
#include "base/MessageText.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSqlDatabase>
#include <QTimer>
#include <functional>

namespace ruvo {

struct WorkstationSettings;

// How the driver talks to the communication program.
struct DriverSettings
{
    int startDelayMs = 8000;
    int commandDelayMs = 2000;
    int pollIntervalMs = 3000;
    int stallLimit = 10;
    int comPort = 1;
    bool ethernet = false;
    QString address;            // the printer's IP address in Ethernet mode
    QString templatePath;       // ostracomstd.txt
    QString backupFolder;       // where received data is kept
    int gracePeriodMs = 3000;   // for the program to close by itself before it is ended
    int answerLimitMs = 300000; // a request that gets no answer at all gives up after this

    // The settings of a workstation; home holds the parameter template and the backups.
    static DriverSettings fromWorkstation(const WorkstationSettings& workstation, const QString& home,
                                          bool ethernet);
};

// Hands tx.txt to the communication program and follows the transfer to its
// end on a timer: step 0 prepares and starts the program, 1 orders sending,
// 2 ends, 3 closes; a request waits in step 10 for the printer's answer.
// A transfer that makes no progress for more polls than the stall limit ends
// with "no communication". The program it starts is ended with the work:
// whatever way the work ends, and when the driver is destroyed.
class TransferDriver : public QObject
{
    Q_OBJECT

public:
    enum class Outcome
    {
        Delivered,
        Stalled,
        Cancelled,
        Failed
    };
    Q_ENUM(Outcome)

    using TextOf = std::function<QString(int)>;
    using Launcher = std::function<bool(QString& error)>;

    TransferDriver(const QString& exchangeFolder, const DriverSettings& settings, TextOf textOf,
                   QObject* parent = nullptr);
    // Ends the program it started, if it still runs; blocks for at most the
    // grace period and a little more.
    ~TransferDriver() override;

    // Starts the program that is to be driven; by default the communication
    // program of the exchange folder.
    void setLauncher(Launcher launcher) { m_launcher = std::move(launcher); }

    // tx.txt has been written: send it. Success is judged on tx.txt as it was
    // when the transfer started; given the number of lines the writer wrote,
    // a file that holds another number is not sent at all.
    void startTransfer();
    void startTransfer(int writtenLines);
    // A request for data ("X00", "Z00", "Z01", "Z02"): writes its files itself.
    void startRequest(const QString& request, const QSqlDatabase& master);
    // The cancel button of the communication frame.
    void cancel();
    // The caller is going away (a signal to end the program): ends the
    // communication program before returning, telling it to close and
    // terminating it after the grace period. A running transfer finishes as
    // cancelled.
    void abort();

    const ProgressText& progress() const { return m_progress; }
    const OstracomFiles& files() const { return m_files; }
    int step() const { return m_step; }
    int stallCounter() const { return m_stall; }
    // Lines of tx.txt marked as sent when last read: the count the progress
    // shows, kept while the program holds the file.
    int sentLines() const { return m_sentLines; }
    bool communicationError() const { return m_commError; }
    // True from the start until finished() has been emitted.
    bool isRunning() const { return m_running; }
    // The process id of the communication program started last; 0 when none was.
    qint64 programId() const { return m_program.processId(); }
    // The backup of the answer of an X00 request, when one was made.
    const QString& answerBackup() const { return m_answerBackup; }

    // Advances the step machine (the view's SendData).
    void SendData();

Q_SIGNALS:
    void progressChanged(const QString& text);
    void finished(ruvo::TransferDriver::Outcome outcome, const QString& message);

private:
    void onTick();
    void poll(int milliseconds);
    void show(int textNumber, int mode);
    void showText(const QString& text, int mode);
    void ImportData(int phase);
    void waitForAnswer();
    void endWithoutCommunication();
    void finish(Outcome outcome, const QString& message);
    void complete(Outcome outcome, const QString& message);
    void settlePrevious();
    QString text(int number, const QStringList& args = {}) const { return m_texts(number, args); }

    OstracomFiles m_files;
    DriverSettings m_settings;
    TextOf m_textOf;
    MessageText m_texts;
    OstracomLauncher m_program;
    Launcher m_launcher;
    ProgressText m_progress;
    QTimer m_timer;
    QSqlDatabase m_master;

    int m_step = 0;
    int m_stall = 0;
    int m_sentLines = 0;
    bool m_commError = false;
    bool m_requestMode = false;
    bool m_cancelled = false;
    bool m_running = false;
    bool m_x00Request = false;
    bool m_foreignTx = false;
    bool m_closeSent = false;
    int m_expectedLines = -1;
    OstracomFiles::TxIdentity m_txIdentity;
    qint64 m_answerSize = 0;
    QElapsedTimer m_answerClock;
    bool m_closing = false; // finished, waiting for the program to end
    Outcome m_pendingOutcome = Outcome::Failed;
    QString m_pendingMessage;
    QString m_request;
    QString m_answerBackup;
};

} // namespace ruvo
