#pragma once

#include <QDateTime>
#include <QFile>
#include <QObject>
#include <QTimer>

// Stands in for the printer maker's communication program on machines
// without a printer: takes its commands from CTRL.TXT, marks the lines of
// tx.txt as sent, keeps what it delivered in printer.txt ("the printer
// side") and answers requests in rx.txt. Extra lines of Ostctrl.txt make it
// misbehave, so the driver's failure handling can be tried out.
class StandIn : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        QString port;                // -p COMn
        bool ethernet = false;       // -m 1
        QString address;             // -d 00#address
        int stallAfter = -1;         // -stall N: stop sending after N lines
        bool ignoreCommands = false; // -ignore: never take a command
        int paceMs = 5; // -linepace MS: time per line (a line starting "-p" would be taken for the port)
        bool noAnswer = false; // -noanswer: never answer a request
        int answerPaceMs = 0;  // -answerpace MS: the answer line by line, MS apart
        int idleSeconds = 600; // -idle S: end after S seconds without a command

        static Options parse(const QString& text);
    };

    explicit StandIn(const QString& folder, QObject* parent = nullptr);

    const Options& options() const { return m_options; }

private:
    void onTick();
    void takeCommand();
    void sendLines(int count);
    void answerRequest();
    void writeAnswerLine();
    void log(const QString& text);
    QString path(const QString& name) const;

    QString m_folder;
    Options m_options;
    QTimer m_timer;
    QFile m_log;
    bool m_sending = false;
    bool m_answered = false;
    int m_sentThisRun = 0;
    QByteArray m_delivered; // what went out since the last reset
    QDateTime m_lastCommand;
    QTimer m_answerTimer;
    QStringList m_answerLines; // still to be written with -answerpace
};
