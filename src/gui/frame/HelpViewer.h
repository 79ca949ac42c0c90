#pragma once

#include <QWidget>

class QTextBrowser;

namespace ruvo {

class AppContext;

// The help window: one per main window, reused for every topic, so F1 in a
// second view does not stack up windows.
class HelpViewer : public QWidget
{
    Q_OBJECT

public:
    HelpViewer(AppContext& context, QWidget* parent = nullptr);

    // Shows the page file (a resource path ":/..." or a file); an empty path
    // shows a short notice instead.
    void showPage(const QString& path);

    QTextBrowser* browser() const { return m_browser; }

private:
    AppContext& m_context;
    QTextBrowser* m_browser;
};

// Opens the help page of topic in the settings' language in the help window
// of owner's main window, falling back to the contents.
void ShowHelpTopic(QWidget* owner, AppContext& context, const QString& topic);

} // namespace ruvo
