#pragma once

#include <QString>

class QIcon;
class QWidget;

namespace ruvo {

// What a view asks of the main window that hosts it.
class ViewHost
{
public:
    virtual ~ViewHost() = default;

    // Shows a view in the client area, in front of the others; the host
    // owns it from then on.
    virtual void showView(QWidget* view) = 0;
    // Closes a view; the one behind it comes to the front.
    virtual void closeView(QWidget* view) = 0;
    // 1: a view takes over the main window (the menus Setup, Help and the
    // resource editor are disabled); 0: it gives it back.
    virtual void SetTopForm(int mode) = 0;
    // The text of the status bar's first panel.
    virtual void ShowStatus(const QString& text) = 0;
    // The orderly end of the program (after a first-run save, for instance).
    virtual void closeApplication() = 0;
};

} // namespace ruvo
