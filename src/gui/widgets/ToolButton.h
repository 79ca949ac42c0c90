#pragma once

#include <QString>

class QAction;
class QIcon;
class QToolBar;

namespace ruvo {

// Adds an entry to a view's toolbar whose button carries key as its object
// name and the entry's text, without the "&" of its shortcut, as its
// accessible name, so screen readers and tests find it by either.
QAction* addToolButton(QToolBar* bar, const char* key, const QIcon& icon, const QString& text);

} // namespace ruvo
