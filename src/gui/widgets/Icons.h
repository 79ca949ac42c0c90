#pragma once

#include <QIcon>
#include <QStringList>

namespace ruvo {

// The pictures of the shared image list by key ("exit", "save", "send", ...).
// They ship in the resources, so they show on any desktop and under Xvfb.
// An unknown key gives a null icon.
QIcon icon(const QString& key);

// Every key of the shared image list, in the list's order.
const QStringList& imageListKeys();

// The program's own icon for windows (all the sizes it ships in).
QIcon programIcon();

} // namespace ruvo
