/*
 * Starts the desktop editor. It sets the application identity, reads the home folder and customer
 * from the command line, builds the application context and installs Qt's own translations for the
 * configured language. It then runs the start sequence and the event loop. The customer comes from
 * --customer, or else from the second "|"-separated field of the positional arguments, and must be
 * a plain folder name or the program exits with 2. After the loop ends, the start sequence
 * releases its instance, and a requested restart relaunches the same executable with the same
 * arguments.
 */
#include "base/HeadlessEnvironment.h"
#include "base/HomeFolder.h"
#include "base/TextOps.h"
#include "base/Version.h"
#include "frame/AppContext.h"
#include "frame/StartSequence.h"
#include "gui/frame/EditorStart.h"
#include "store/Databases.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTranslator>

int main(int argc, char* argv[])
{
    ruvo::ensureRuntimeDir();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Halvent"));
    QApplication::setApplicationName(QStringLiteral("RUVO"));
    QApplication::setApplicationVersion(QString::fromLatin1(ruvo::VersionText));
    QGuiApplication::setDesktopFileName(QStringLiteral(RUVO_DESKTOP_ID));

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
    // The buttons of Qt's own dialogs (Yes, No, Cancel) in the settings' language.
    static const char* const qtLanguages[] = {"de", "en", "nl"};
    const int language = context.settings().language;
    // The translator lives in main's scope, so once installed it stays valid for the whole event
    // loop.
    QTranslator qtTexts;
    // Languages 1 to 3 pick de, en or nl; any other value, or a failed load, leaves Qt's built-in
    // texts.
    if (language >= 1 && language <= 3 &&
        qtTexts.load(QStringLiteral("qtbase_") + QLatin1String(qtLanguages[language - 1]),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    ruvo::StartSequence start(context);
    ruvo::EditorStart editor(context, start);
    // If the editor does not begin, the program exits with 1 without entering the event loop.
    if (!editor.begin())
        return 1;
    const int status = QApplication::exec();
    // Released after the event loop returns and before any restart is launched.
    start.releaseInstance();
    // A first run saved its settings: the editor starts again with them.
    if (editor.restartRequested())
        QProcess::startDetached(QApplication::applicationFilePath(), QApplication::arguments().mid(1));
    return status;
}
