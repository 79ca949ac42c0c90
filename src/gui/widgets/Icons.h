#pragma once

#include <QIcon>

namespace ruvo {

// The pictures of the shared image list by key ("exit", "save", "send", ...).
// They ship in the resources, so they show on any desktop and under Xvfb.
QIcon icon(const QString& key);

} // namespace ruvo
