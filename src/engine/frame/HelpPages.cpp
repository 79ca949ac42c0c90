/*
 * Maps a topic and a language to an HTML help file below a root. The topic is first reduced to a
 * plain lower-case name, then the lookup falls back through index pages until a file exists.
 */
#include "HelpPages.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace ruvo {

namespace {

const QString IndexPage = QStringLiteral("index");
const QString English = QStringLiteral("en");

QString existingPage(const QString& root, const QString& folder, const QString& name)
{
    const QString path = root + u'/' + folder + u'/' + name + QStringLiteral(".html");
    // Empty when no regular file is there, which makes pagePath move on to its next candidate.
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace

QString HelpPages::builtInRoot()
{
    return QStringLiteral(":/ruvo/help");
}

const QStringList& HelpPages::topics()
{
    static const QStringList names{IndexPage,
                                   QStringLiteral("console"),
                                   QStringLiteral("editor"),
                                   QStringLiteral("send"),
                                   QStringLiteral("label"),
                                   QStringLiteral("logo"),
                                   QStringLiteral("keyboard"),
                                   QStringLiteral("import"),
                                   QStringLiteral("settings")};
    return names;
}

QString HelpPages::languageFolder(int language)
{
    return language == 1 ? QStringLiteral("de") : English;
}

QString HelpPages::pageName(const QString& topic)
{
    // Static, so the patterns are compiled only once across calls.
    static const QRegularExpression ending(QStringLiteral("\\.html?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression plainName(QStringLiteral("^[a-z0-9][a-z0-9_-]*$"));
    // E.g. " Console.HTML " becomes "console", while "../x" or "a.b" fail the pattern and give
    // "index".
    QString name = topic.trimmed().toLower();
    name.remove(ending);
    return plainName.match(name).hasMatch() ? name : IndexPage;
}

QString HelpPages::pagePath(const QString& root, int language, const QString& topic)
{
    const QString folder = languageFolder(language);
    const QString name = pageName(topic);
    // All three candidates are looked up first; the first non-empty path is taken.
    for (const QString& path : {existingPage(root, folder, name), existingPage(root, folder, IndexPage),
                                existingPage(root, English, IndexPage)}) {
        if (!path.isEmpty())
            return path;
    }
    return {};
}

} // namespace ruvo
