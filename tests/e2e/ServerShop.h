#pragma once

#include "ServerHome.h"
#include "store/DatabaseHandle.h"
#include "store/ServerSchema.h"
#include "store/Sql.h"

// The sample shop on the test cluster (ServerHome) with its master and
// system databases open as a workstation opens them, for the engine's own
// objects to work on.
class ServerShop : public ServerHome
{
public:
    ServerShop()
    {
        if (!ready)
            return;
        master.setServer(server.address(), QLatin1String(ruvo::ServerSchema::MasterSchema));
        system.setServer(server.address(), QLatin1String(ruvo::ServerSchema::SystemSchema));
        ready = master.open() && system.open();
    }

    QString value(const QString& sql, const QVariantList& params = {}) const
    {
        return ruvo::Sql::scalar(master.db(), sql, params).toString();
    }

    ruvo::DatabaseHandle master{QStringLiteral("shop-master")};
    ruvo::DatabaseHandle system{QStringLiteral("shop-system")};
};
