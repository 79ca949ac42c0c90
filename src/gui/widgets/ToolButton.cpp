/*
 * Adds a toolbar action and tags both the action and its button widget with the key, so lookups by
 * object name find either.
 */
#include "ToolButton.h"

#include <QAction>
#include <QToolBar>

namespace ruvo {

QAction* addToolButton(QToolBar* bar, const char* key, const QIcon& icon, const QString& text)
{
    QAction* action = bar->addAction(icon, text);
    action->setObjectName(QLatin1String(key));
    QWidget* button = bar->widgetForAction(action);
    button->setObjectName(QLatin1String(key));
    // QString(text) makes a copy because remove() works in place; "&Print " becomes "Print".
    button->setAccessibleName(QString(text).remove(u'&').trimmed());
    return action;
}

} // namespace ruvo
