#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>

namespace ruvo::cli {

// The help of one command: its usage line, what it does and its options,
// without the options every Qt program has.
QString commandHelp(const QString& usage, const QString& summary, const QList<QCommandLineOption>& options);

} // namespace ruvo::cli
