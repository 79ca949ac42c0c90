#include "frame/AppContext.h"
#include "base/HeadlessEnvironment.h"
#include "base/HomeFolder.h"
#include "gui/frame/MainWindow.h"
#include "gui/frame/MessageBoxSink.h"
#include "base/TextOps.h"
#include "base/Version.h"
#include "store/Databases.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    ruvo::ensureRuntimeDir();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Halvent"));
    QApplication::setApplicationName(QStringLiteral("RUVO"));
    QApplication::setApplicationVersion(QString::fromLatin1(ruvo::VersionText));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption homeOption(
        QStringLiteral("home"), QStringLiteral("The installation's home folder."), QStringLiteral("DIR"));
    const QCommandLineOption customerOption(QStringLiteral("customer"),
                                            QStringLiteral("A customer folder below the data folder."),
                                            QStringLiteral("NAME"));
    parser.addOption(homeOption);
    parser.addOption(customerOption);
    parser.addPositionalArgument(
        QStringLiteral("line"),
        QStringLiteral("Fields separated by \"|\"; the second names a customer folder."));
    parser.process(app);

    QString customer = parser.value(customerOption);
    if (customer.isEmpty() && !parser.positionalArguments().isEmpty())
        customer = ruvo::GetField(parser.positionalArguments().join(u' '), QStringLiteral("|"), 2);
    if (!customer.isEmpty() && !ruvo::Databases::isPlainFolderName(customer)) {
        QMessageBox::critical(
            nullptr, QString::fromLatin1(ruvo::ProgramTitle),
            QStringLiteral("The customer folder \"%1\" must be a plain folder name.").arg(customer));
        return 2;
    }

    const QString home =
        ruvo::HomeFolder::resolve(parser.value(homeOption), QApplication::applicationDirPath());
    ruvo::AppContext context(home, customer);
    ruvo::MainWindow window(context);
    context.setMessageSink(ruvo::messageBoxSink(&window));
    window.show();
    return QApplication::exec();
}
