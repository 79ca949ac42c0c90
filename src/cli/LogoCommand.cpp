/*
 * Implements logo. import loads a picture file into a logo row of the master database, export
 * writes a logo's picture to a file, and delete removes the picture. run checks the positional
 * arguments and the number, opens the master database through openMaster, and reads the logo row
 * before branching. import continues in importLogo, which loads the bitmap, applies --name and
 * saves. Every message comes from env.text, and every path returns Success, Failure or UsageError.
 */
#include "LogoCommand.h"

#include "designers/LogoDocument.h"

#include <QDir>

namespace ruvo::cli {

namespace {

// Accepts decimal text from 0 to LogoDocument::MaxNumber. A leading "+" is refused even though
// toInt accepts it, so "+5" fails where "5" passes. number is written even when the text is
// refused.
bool parseNumber(const QString& text, int& number)
{
    bool ok = false;
    number = text.toInt(&ok);
    return ok && !text.startsWith(u'+') && number >= 0 && number <= LogoDocument::MaxNumber;
}

// Checks the data path before opening, so a data folder that is not set gets its own message. A
// missing database file and other open errors get different texts.
bool openMaster(CliEnvironment& env)
{
    AppContext& context = env.context;
    if (!context.settings().dataPathValid) {
        env.fail(env.text(3110, {QDir::toNativeSeparators(env.home)}) + u' ' + env.text(3405));
        return false;
    }
    DatabaseHandle& master = context.databases().master();
    if (!context.databases().openMaster()) {
        const QString file = master.location();
        env.fail(master.lastError().number == DbError::FileNotFound
                     ? env.text(3111, {file}) + u' ' + env.text(3405)
                     : env.text(3112, {file, master.lastError().description}));
        return false;
    }
    return true;
}

// Called after run has read the logo row, whether or not the row existed. After loading the
// picture, three results are checked in order: a refusal text number, a database error, and a save
// that wrote nothing.
int importLogo(LogoDocument& logo, const QString& file, const QCommandLineParser& parser,
               const QCommandLineOption& name, CliEnvironment& env)
{
    const LogoBitmap::Fault fault = logo.Load_BMP(file);
    if (fault != LogoBitmap::Fault::None) {
        env.fail(env.text(5200, {QDir::toNativeSeparators(file), env.text(int(fault))}));
        return Failure;
    }
    // The name changes only when --name is given; otherwise the name the logo already holds stays.
    if (parser.isSet(name))
        logo.setName(parser.value(name));
    const LogoDocument::SaveResult result = logo.save(env.context.databases().master().db());
    // refusal holds a text number, and 0 means nothing was refused.
    if (result.refusal != 0) {
        env.fail(env.text(result.refusal));
        return Failure;
    }
    if (result.error.isError()) {
        env.fail(env.text(5214, {QString::number(logo.number()), result.error.description}));
        return Failure;
    }
    // Another workstation saved the logo between our reading and our
    // writing: nothing was written, which is said rather than reported done.
    if (!result.ok()) {
        // Only the first sentence of text 3854, cut at its first ".", is used as the reason.
        env.fail(env.text(5214, {QString::number(logo.number()), env.text(3854).section(u'.', 0, 0)}));
        return Failure;
    }
    env.say(env.text(5208, {QString::number(logo.number()), QString::number(logo.width()),
                            QString::number(logo.height())}));
    return Success;
}

} // namespace

QString LogoCommand::summary() const
{
    return QStringLiteral("Load a picture file into a logo of D20, write a logo's picture to a file, "
                          "or delete it.");
}

int LogoCommand::run(const QCommandLineParser& parser, CliEnvironment& env)
{
    const QStringList args = parser.positionalArguments();
    const QString action = args.value(0);
    // delete takes two arguments (action and number), and import and export take three (action,
    // number and file). An unknown action fails the test whatever the count, and --name is allowed
    // only with import.
    const qsizetype wanted = action == QLatin1String("delete") ? 2 : 3;
    if ((action != QLatin1String("import") && action != QLatin1String("export") &&
         action != QLatin1String("delete")) ||
        args.size() != wanted || (parser.isSet(m_name) && action != QLatin1String("import"))) {
        env.fail(env.text(5215));
        return UsageError;
    }
    // The name's column holds 20 characters; a longer name is not cut behind the user's back.
    if (parser.value(m_name).size() > LogoDocument::MaxNameLength) {
        env.fail(env.text(5217, {QString::number(LogoDocument::MaxNameLength)}));
        return UsageError;
    }
    int number = 0;
    if (!parseNumber(args[1], number)) {
        env.fail(env.text(5213, {args[1]}));
        return UsageError;
    }
    if (!openMaster(env))
        return Failure;
    const QSqlDatabase master = env.context.databases().master().db();
    LogoDocument logo(number);
    DbError error;
    // exists says whether the row was found. A failed read shows only in error, so a missing logo
    // is not an error here.
    const bool exists = logo.Load_DBImage(master, &error);
    if (error.isError()) {
        env.fail(env.text(
            3112, {env.context.databases().master().location(), error.description}));
        return Failure;
    }
    // Import goes on whether or not the logo exists. Export and delete need it.
    if (action == QLatin1String("import"))
        return importLogo(logo, args[2], parser, m_name, env);
    if (!exists) {
        env.fail(env.text(5212, {args[1]}));
        return Failure;
    }
    if (action == QLatin1String("export")) {
        // A row may exist without a picture, and export refuses it.
        if (!logo.hasPicture()) {
            env.fail(env.text(5211, {args[1]}));
            return Failure;
        }
        QString reason;
        if (!logo.exportTo(args[2], &reason)) {
            env.fail(env.text(5207, {QDir::toNativeSeparators(args[2]), reason}));
            return Failure;
        }
        env.say(env.text(5209, {args[1], QDir::toNativeSeparators(args[2])}));
        return Success;
    }
    // deleteLogo reports a refusal text number or a database error, checked in the same order as a
    // save.
    const LogoDocument::SaveResult deleted = logo.deleteLogo(master);
    if (deleted.refusal != 0) {
        env.fail(env.text(deleted.refusal));
        return Failure;
    }
    if (deleted.error.isError()) {
        env.fail(env.text(5214, {args[1], deleted.error.description}));
        return Failure;
    }
    env.say(env.text(5210, {args[1]}));
    return Success;
}

} // namespace ruvo::cli
