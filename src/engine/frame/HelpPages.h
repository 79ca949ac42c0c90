#pragma once

#include <QString>
#include <QStringList>

namespace ruvo {

// Which help page a window opens. The pages are HTML files, one folder per
// language below a root (the resources, or an installed copy):
// {root}/de/console.html, {root}/en/console.html, ...
class HelpPages
{
public:
    // The root of the pages compiled into the editor.
    static QString builtInRoot();

    // The topics every language has a page for; "index" is the contents.
    static const QStringList& topics();

    // "de" for language 1 (German); English for every other language, since
    // the pages exist only in these two.
    static QString languageFolder(int language);

    // The topic as a page name: lower case, without a ".htm"/".html" ending.
    // Anything that is not a plain name (a path, a dot, a blank) gives
    // "index", so a topic can never reach outside the help folder.
    static QString pageName(const QString& topic);

    // The file of the topic in the language's folder, else that folder's
    // index, else the English index; empty when there is no page at all.
    static QString pagePath(const QString& root, int language, const QString& topic);
};

} // namespace ruvo
