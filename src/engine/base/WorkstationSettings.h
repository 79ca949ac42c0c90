#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace ruvo {

// A value of the settings file that was out of its range and gave way to the
// default; kept so the program can tell the user which line to correct.
struct RejectedSetting
{
    QString section;
    QString key;
    QString value; // as read from the file
    qint64 minimum = 0;
    qint64 maximum = 0;
    qint64 used = 0; // the default that applies instead

    bool operator==(const RejectedSetting&) const = default;
};

// The settings of this workstation, as read from WS/{computer name}/ruvo.ini.
// Paths are kept as read; DataFolder and OstracomPath end in a separator once
// the program has written them.
struct WorkstationSettings
{
    static constexpr quint32 DefaultHighlightColor = 9107443; // pale yellow, 0x8AF7F3 as B-G-R

    QString programFolder; // the home folder, no trailing separator
    QString computerName;

    QString dataFolder = QStringLiteral("?");
    QString ostracomPath = QStringLiteral("?");
    double flags = 0;
    int language = 1;
    QString position = QStringLiteral("?");
    int comPort = 1;
    int stdPort = 1;
    QString ipAddress;
    int textMode = 0;
    quint32 highlightColor = DefaultHighlightColor;
    quint32 lockedColor = 0xF0F0F0;
    bool dataPathValid = false;
    // [Database] Server: the connection entry of the PostgreSQL server that
    // holds the system, master and sales databases, as read; empty: the files
    // of the data folder. Checked where the databases are opened.
    QString serverEntry;
    // [Database] LockTimeout: the seconds a write on the server waits for
    // rows or a table another workstation holds before it gives up and is
    // undone, so a save never hangs behind another program's long write.
    static constexpr int DefaultLockTimeoutS = 10;
    static constexpr int MaxLockTimeoutS = 600;
    int lockTimeoutS = DefaultLockTimeoutS;

    // Timing of the communication program driver, section "Communication":
    // a technician can give a slow link more time, and tests run it fast.
    int startDelayMs = 8000;   // after starting the communication program
    int commandDelayMs = 2000; // between commands
    int pollIntervalMs = 3000; // between progress polls
    int stallLimit = 10;       // polls without progress before giving up
    int gracePeriodMs = 3000;  // for the program to close by itself before it is ended
    int answerLimitS = 300;    // a request that gets no answer at all gives up after this

    // The code pages of the transfer file (ANSI) and of the printer's texts (OEM).
    int ansiCodePage = 1252;
    int oemCodePage = 850;

    // The paint program the logo editor starts on a picture, [General]
    // PaintProgram; empty: the first of mtpaint, kolourpaint, gimp found.
    QString paintProgram;

    // The password that older system databases were protected with. Our own
    // files carry none; the value is kept for reading files of such installations.
    QString systemDbPassword = QStringLiteral("qz7302");

    // Values of the file that were out of range, in the order read.
    QList<RejectedSetting> rejectedSettings;

    // True when every bit of mask is set in flags.
    bool HasOption(qint64 mask) const;

    QString settingsFilePath() const;
};

} // namespace ruvo
