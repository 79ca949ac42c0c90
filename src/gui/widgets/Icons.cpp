#include "Icons.h"

#include <QFile>

namespace ruvo {

QIcon icon(const QString& key)
{
    const QString path = QStringLiteral(":/ruvo/icons/%1.png").arg(key);
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

} // namespace ruvo
