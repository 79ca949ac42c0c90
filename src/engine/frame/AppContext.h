#pragma once

#include "TextLookup.h"
#include "base/MessageText.h"
#include "base/UserMessage.h"
#include "base/WorkstationSettings.h"
#include "store/Databases.h"

namespace ruvo {

// Everything a running program shares: the workstation settings, the
// database handles, the text lookup and where messages go. Owned by main()
// and handed to whoever needs it.
class AppContext
{
public:
    // Reads the settings of home, sets the database paths (with an optional
    // customer folder) and prepares the language.
    AppContext(const QString& home, const QString& customerFolder = {}, const QString& computerName = {});

    WorkstationSettings& settings() { return m_settings; }
    Databases& databases() { return m_databases; }
    TextLookup& texts() { return m_texts; }
    QString LoadText(int number) { return m_texts.LoadText(number); }
    // Messages of the engine in the settings' language.
    MessageText messages()
    {
        return MessageText([this](int number) { return m_texts.LoadText(number); });
    }

    // Opens the sales and the system database; a system database that cannot
    // be opened makes the data path unusable. On a server the reason is shown.
    void OpenDatabases();
    // Why a database of the server in the settings cannot be used: the entry's
    // fault, or the server's own reason.
    QString serverProblem(const DatabaseHandle& handle);
    // With the resource editor option at start: opens the resource database,
    // creating and filling it when missing.
    void openResourceAtStart();

    void setMessageSink(MessageSink sink) { m_sink = std::move(sink); }
    const MessageSink& messageSink() const { return m_sink; }
    void showMessage(const UserMessage& message) const;

    const QString& home() const { return m_settings.programFolder; }
    const QString& customerFolder() const { return m_customer; }

private:
    WorkstationSettings m_settings;
    Databases m_databases;
    TextLookup m_texts;
    MessageSink m_sink;
    QString m_customer;
};

} // namespace ruvo
