// ruvo-oldmaster DATABASE VERSION: takes a master database back to an older
// layout version, for trying the layout update by hand and in the crash test.
#include "engine/maintenance/OldMaster.h"
#include "store/DatabaseHandle.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    bool number = false;
    const int version = args.value(2).toInt(&number);
    if (args.size() != 3 || !number || version < 0 || version >= ruvo::SchemaVersion::Current) {
        err << "usage: ruvo-oldmaster DATABASE VERSION (0.." << ruvo::SchemaVersion::Current - 1 << ")\n";
        return 2;
    }
    ruvo::DatabaseHandle master(QStringLiteral("master"));
    master.setPath(args[1]);
    if (!master.open()) {
        err << master.lastError().description << '\n';
        return 1;
    }
    QString error;
    if (!OldMaster::make(master.db(), version, error)) {
        err << error << '\n';
        return 1;
    }
    return 0;
}
