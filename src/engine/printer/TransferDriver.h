#pragma once

#include "OstracomFiles.h"
#include "ProgressText.h"

#include <QObject>
#include <QSqlDatabase>
#include <QTimer>
#include <functional>

namespace ruvo {

// How the driver talks to the communication program.
struct DriverSettings
{
    int startDelayMs = 8000;
    int commandDelayMs = 2000;
    int pollIntervalMs = 3000;
    int stallLimit = 10;
    int comPort = 1;
    bool ethernet = false;
    QString address;      // the printer's IP address in Ethernet mode
    QString templatePath; // ostracomstd.txt
    QString backupFolder; // where received data is kept
};

// Hands tx.txt to the communication program and follows the transfer to its
// end on a timer: step 0 prepares and starts the program, 1 orders sending,
// 2 ends, 3 closes; a request waits in step 10 for the printer's answer.
// A transfer that makes no progress for more polls than the stall limit ends
// with "no communication".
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

    // Starts the program that is to be driven; by default the communication
    // program of the exchange folder.
    void setLauncher(Launcher launcher) { m_launcher = std::move(launcher); }

    // tx.txt has been written: send it.
    void startTransfer();
    // A request for data ("X00", "Z00", "Z01", "Z02"): writes its files itself.
    void startRequest(const QString& request, const QSqlDatabase& master);
    // The cancel button of the communication frame.
    void cancel();

    const ProgressText& progress() const { return m_progress; }
    const OstracomFiles& files() const { return m_files; }
    int step() const { return m_step; }
    int stallCounter() const { return m_stall; }
    bool communicationError() const { return m_commError; }
    bool isRunning() const { return m_running; }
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
    void finish(Outcome outcome, const QString& message);

    OstracomFiles m_files;
    DriverSettings m_settings;
    TextOf m_textOf;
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
    QString m_request;
    QString m_answerBackup;
};

} // namespace ruvo
