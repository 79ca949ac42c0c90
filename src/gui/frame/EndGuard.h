#pragma once

#include <QList>
#include <QWidget>

namespace ruvo {

// A view with work the end of the program must not cut off (a transfer, an
// import, unsaved changes). The main window asks every open view through
// this before it closes, the newest first.
class EndGuard
{
public:
    virtual ~EndGuard() = default;

    // Whether the program may end now; the view asks the user where that is
    // its to decide and settles its work when it says yes. window is the one
    // being closed.
    virtual bool mayEndProgram(QWidget* window) = 0;

    // Asks the views, the last first; false as soon as one keeps the program.
    static bool allMayEnd(const QList<QWidget*>& views, QWidget* window)
    {
        for (qsizetype i = views.size() - 1; i >= 0; --i) {
            auto* guard = dynamic_cast<EndGuard*>(views[i]);
            if (guard && !guard->mayEndProgram(window))
                return false;
        }
        return true;
    }
};

} // namespace ruvo
