#pragma once

#include "TransferOutcome.h"
#include "printer/CodePage.h"
#include "printer/SendMode.h"
#include "printer/TransferJob.h"

#include <QList>
#include <QString>

namespace ruvo {

class AppContext;

// What a transfer takes from the installation before it runs: the
// databases it reads, the settings' code pages, paths and send mode, and
// the printer it goes to.
class TransferSetup
{
public:
    // A printer of an installation with several (table FIL).
    struct Store
    {
        int number = 0;
        QString name;
        QString address;
    };

    explicit TransferSetup(AppContext& context);

    // Opens the master and system databases with their tables and reads the
    // code pages. False with the reason otherwise.
    bool open(QString& error);

    // The send mode of the settings ("StdPort": 1 RS-232, 2 LBS, 3 Ethernet).
    SendMode standardMode() const;
    // The transfer file of a mode: tx.txt of the exchange folder, Output.txt
    // for the LBS cable, or the file chosen for an export ("" when the mode
    // has no place to write to; error says why).
    QString targetPath(SendMode mode, const QString& chosen, QString& error) const;
    // The LBS file the program writes of its own accord.
    QString lbsFile() const;

    bool multiPrinter() const;
    QList<Store> stores(QString& error) const;
    // The printer a send or request goes to: the settings' address or the
    // chosen store's, "-" when there is none; "" when it cannot go, outcome
    // saying why. storeName receives the chosen store's name.
    QString address(SendMode mode, int store, TransferOutcome& outcome, QString* storeName = nullptr) const;

    // Every action of the request is known and can be written.
    bool checkActions(const TransferRequest& request, TransferOutcome& outcome) const;
    // A job over the program's own connections.
    TransferJob job() const;
    const CodePage& ansi() const { return m_ansi; }
    const CodePage& oem() const { return m_oem; }

private:
    AppContext& m_context;
    CodePage m_ansi;
    CodePage m_oem;
};

} // namespace ruvo
