#pragma once

#include "base/MessageText.h"
#include "base/UserMessage.h"

#include <QStringList>

namespace ruvo {

// Creates a ready installation in a home folder: the workstation settings,
// the fixed sub-folders, the data folder and its four databases. What exists
// already is left as it is.
class Installation
{
public:
    struct Result
    {
        bool ok = true;
        QStringList created; // what was made, one line each
        QString error;
        bool sampleAdded = false; // the sample shop went into a new master database
    };

    Installation(QString home, QString computerName = {});

    // The data folder a new installation uses.
    QString defaultDataFolder() const;

    // The stand-in communication program copied into a new exchange folder
    // that has no communication program.
    void setStandInProgram(const QString& path) { m_standIn = path; }

    // Master and sales data of a customer folder below the data folder.
    // Messages in the user's language; the built-in German texts without it.
    void setMessageText(MessageText text) { m_text = std::move(text); }

    void setCustomerFolder(const QString& name) { m_customer = name; }

    // sample: a new master database gets the sample shop too.
    Result create(bool sample, const MessageSink& sink);

private:
    // A new database file filled from the installation data folders; removed
    // again when filling fails.
    bool createDatabase(const QString& path, const QStringList& folders, QString& error);

    bool usable(class DatabaseHandle& handle, const QString& table, QString& error) const;

    bool installCommunication(const QString& exchangeFolder, Result& result);

    QString m_home;
    QString m_computerName;
    QString m_standIn;
    QString m_customer;
    MessageText m_text;
};

} // namespace ruvo
