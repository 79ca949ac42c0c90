#pragma once

#include <QString>

namespace ruvo {

// The files through which the communication program is driven, in its
// exchange folder: the transfer file tx.txt, the command file CTRL.TXT, the
// parameters Ostctrl.txt, the answer rx.txt and its log folder.
class OstracomFiles
{
public:
    explicit OstracomFiles(QString folder);

    const QString& folder() const { return m_folder; }
    QString path(const QString& name) const;

    // Writes one command letter: R reset, s start sending, S end, G close.
    bool MakeCtrl(QChar letter) const;
    // True while the last command has not been taken.
    bool TestCtrl() const;

    // Ostctrl.txt from the template: "-p" takes the COM port, "-m" the
    // interface (1 Ethernet, 0 else), "-d" the printer address in Ethernet
    // mode. A template that cannot be read gives an empty file.
    bool MakeOstractrl(const QString& templatePath, int comPort, bool ethernet, const QString& address) const;
    // Rewrites the lines of a template; the rule of MakeOstractrl.
    static QString rewriteTemplate(const QString& text, int comPort, bool ethernet, const QString& address);

    void RemoveOstracomLog() const;

    // Lines of tx.txt; 0 when it cannot be read.
    int CountTx() const;

    struct TxState
    {
        bool finished = false;
        bool readable = false;
        int firstUnsent = 0; // number of the first line without the sent mark
    };
    // Every line of tx.txt carries "*" as its third character when finished.
    TxState TestTx() const;

    // What a transfer wrote into tx.txt, apart from the sent marks that the
    // program puts in: a file that differs was replaced by someone else.
    struct TxIdentity
    {
        int lines = 0;
        qint64 size = -1; // -1 when the file cannot be read
        QByteArray digest;

        bool operator==(const TxIdentity&) const = default;
    };
    TxIdentity txIdentity() const;

    // rx.txt is complete when it cannot be opened or holds a line with "B3"
    // at its third and fourth characters.
    bool TestRx(bool* sawEndLine = nullptr) const;
    // Size of rx.txt; -1 when it is missing.
    qint64 rxSize() const;
    // Empties rx.txt before a request.
    bool clearRx() const;
    // Copies rx.txt to {backupFolder}/yyyyMMdd-hhmmss/RX.TXT; returns the copy's path or "".
    QString BackupRX(const QString& backupFolder) const;

private:
    QString m_folder;
};

} // namespace ruvo
