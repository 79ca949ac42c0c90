#pragma once

#include "frame/UserMessage.h"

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
    };

    Installation(QString home, QString computerName = {});

    // The data folder a new installation uses.
    QString defaultDataFolder() const;

    Result create(const MessageSink& sink);

private:
    bool createEmptyDatabase(const QString& path, QString& error);

    QString m_home;
    QString m_computerName;
};

} // namespace ruvo
