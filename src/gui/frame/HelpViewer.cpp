/*
 * Builds one reusable help window around a text browser and sends help requests to it. The
 * constructor ties the back and forward toolbar actions to the browser's history and adds a
 * contents action that reloads the index page. showPage turns a resource or file path into a URL
 * for the browser. ShowHelpTopic finds the window's existing viewer by the object name the
 * constructor sets, and creates a viewer only if none is found, so that name and the lookup must
 * stay equal.
 */
#include "HelpViewer.h"

#include "frame/AppContext.h"
#include "frame/HelpPages.h"
#include "gui/widgets/Icons.h"

#include <QAction>
#include <QKeySequence>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace ruvo {

namespace {

// For example, ":/help/index.html" becomes "qrc:/help/index.html"; any path without the leading
// colon is taken as a local file.
QUrl pageUrl(const QString& path)
{
    // Relative links and the style sheet resolve against this URL, so the
    // pages link to each other the same way in the resources and on disk.
    if (path.startsWith(u':'))
        return QUrl(QStringLiteral("qrc") + path);
    return QUrl::fromLocalFile(path);
}

QAction* addToolAction(QToolBar* bar, const QString& name, const QString& iconKey, const QString& text)
{
    QAction* action = bar->addAction(icon(iconKey), text);
    action->setObjectName(name);
    return action;
}

} // namespace

HelpViewer::HelpViewer(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), m_context(context), m_browser(new QTextBrowser)
{
    // ShowHelpTopic looks for exactly this name; with another name every request would open a new
    // window.
    setObjectName(QStringLiteral("help"));
    setWindowTitle(context.LoadText(3670));
    setAccessibleName(windowTitle());
    // Once the window is closed it is deleted, so the next ShowHelpTopic finds no child and builds
    // a fresh viewer.
    setAttribute(Qt::WA_DeleteOnClose);

    m_browser->setObjectName(QStringLiteral("browser"));
    m_browser->setAccessibleName(windowTitle());
    // Pages of the web leave the help window for the real browser.
    m_browser->setOpenExternalLinks(true);

    auto* bar = new QToolBar;
    bar->setObjectName(QStringLiteral("helpToolbar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* back =
        addToolAction(bar, QStringLiteral("helpBack"), QStringLiteral("back"), context.LoadText(3671));
    back->setShortcut(QKeySequence::Back);
    back->setEnabled(false);
    QAction* forward =
        addToolAction(bar, QStringLiteral("helpForward"), QStringLiteral("back"), context.LoadText(3672));
    // The only arrow in the picture list points back; mirrored it points on.
    forward->setIcon(
        QIcon(icon(QStringLiteral("back")).pixmap(24, 24).transformed(QTransform().scale(-1, 1))));
    forward->setShortcut(QKeySequence::Forward);
    forward->setEnabled(false);
    QAction* home = addToolAction(bar, QStringLiteral("helpContents"), QStringLiteral("uebersicht"),
                                  context.LoadText(3673));
    // Tool tips drop the access-key marker, so "&Back" shows as "Back".
    for (QAction* action : bar->actions())
        action->setToolTip(action->text().remove(u'&'));

    connect(back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    // The language is read when the action fires, so a changed setting takes effect without
    // rebuilding the window.
    connect(home, &QAction::triggered, this, [this] {
        showPage(HelpPages::pagePath(HelpPages::builtInRoot(), m_context.settings().language,
                                     QStringLiteral("index")));
    });
    // The browser reports after each navigation whether it has history in each direction, which
    // keeps both buttons in step with it.
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_browser);
    resize(640, 560);
}

void HelpViewer::showPage(const QString& path)
{
    if (path.isEmpty()) {
        m_browser->setPlainText(m_context.LoadText(3674));
        return;
    }
    m_browser->setSource(pageUrl(path), QTextDocument::HtmlResource);
}

void ShowHelpTopic(QWidget* owner, AppContext& context, const QString& topic)
{
    // A null owner gives a viewer without a parent, which the lookup can never find again, so each
    // such call opens another window.
    QWidget* window = owner ? owner->window() : nullptr;
    HelpViewer* viewer =
        window ? window->findChild<HelpViewer*>(QStringLiteral("help"), Qt::FindDirectChildrenOnly) : nullptr;
    if (!viewer)
        viewer = new HelpViewer(context, window);
    viewer->showPage(HelpPages::pagePath(HelpPages::builtInRoot(), context.settings().language, topic));
    viewer->show();
    // These bring a viewer that is already open, possibly behind other windows, to the front.
    viewer->raise();
    viewer->activateWindow();
}

} // namespace ruvo
