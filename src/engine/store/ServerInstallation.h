#pragma once

#include "ServerAddress.h"
#include "base/MessageText.h"

#include <QStringList>

namespace ruvo {

// The system, master and sales databases of a new installation made on an
// empty PostgreSQL database, from the same installation data as the SQLite
// files. The resource (text) database stays local and is not made here.
class ServerInstallation
{
public:
    struct Result
    {
        bool ok = false;
        QStringList created; // one line per database
        QString error;
    };

    explicit ServerInstallation(ServerAddress address) : m_address(std::move(address)) {}

    void setMessageText(MessageText text) { m_text = std::move(text); }

    // sample: the master data gets the sample shop, the sales data a week of
    // sample readings. Refused when the server database holds any table; after
    // a failure the schemas made are dropped again.
    Result create(bool sample);

private:
    ServerAddress m_address;
    MessageText m_text;
};

} // namespace ruvo
