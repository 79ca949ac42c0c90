#include "StandIn.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The exchange folder is the program's own; a folder argument serves tests.
    const QStringList args = QCoreApplication::arguments();
    const QString folder = args.size() > 1 ? args[1] : QCoreApplication::applicationDirPath();
    StandIn standIn(folder);
    return QCoreApplication::exec();
}
