/*
 * Looks up pictures in the application's resources by key, adding a separate 48-pixel file as a
 * second size when one exists, and builds the program's window icon from six fixed sizes. The key
 * list is built once and shared by reference.
 */
#include "Icons.h"

#include <QFile>

namespace ruvo {

QIcon icon(const QString& key)
{
    const QString path = QStringLiteral(":/ruvo/icons/%1.png").arg(key);
    // An empty key or a key without a file gives a null icon.
    if (key.isEmpty() || !QFile::exists(path))
        return {};
    // The large picture under a name of its own: an "@2x" file would count as
    // the small one for dense screens only and never serve a large toolbar.
    QIcon result(path);
    const QString largeSize = QStringLiteral(":/ruvo/icons/%1-48.png").arg(key);
    // The large file is added without a size, so QIcon takes its size from the image.
    if (QFile::exists(largeSize))
        result.addFile(largeSize);
    return result;
}

const QStringList& imageListKeys()
{
    // Built on the first call and kept for the life of the program, so every caller gets the same
    // list in the same order.
    static const QStringList keys{
        QStringLiteral("exit"),       QStringLiteral("preview"),  QStringLiteral("tabelle"),
        QStringLiteral("record"),     QStringLiteral("new"),      QStringLiteral("open"),
        QStringLiteral("delete"),     QStringLiteral("copy"),     QStringLiteral("edit"),
        QStringLiteral("uebersicht"), QStringLiteral("collapse"), QStringLiteral("expand"),
        QStringLiteral("send"),       QStringLiteral("tree"),     QStringLiteral("check"),
        QStringLiteral("delall"),     QStringLiteral("delitem"),  QStringLiteral("back"),
        QStringLiteral("fkeys"),      QStringLiteral("pkeys"),    QStringLiteral("save"),
        QStringLiteral("point"),      QStringLiteral("search"),   QStringLiteral("promo"),
        QStringLiteral("error"),      QStringLiteral("log"),      QStringLiteral("help"),
        QStringLiteral("I5"),         QStringLiteral("I2"),       QStringLiteral("I3"),
        QStringLiteral("I4"),         QStringLiteral("I1"),       QStringLiteral("excel"),
        QStringLiteral("setup"),      QStringLiteral("print"),    QStringLiteral("scale"),
        QStringLiteral("kb"),         QStringLiteral("rs232"),    QStringLiteral("ip"),
        QStringLiteral("export"),     QStringLiteral("leer"),     QStringLiteral("lt"),
    };
    return keys;
}

QIcon programIcon()
{
    QIcon result;
    // Each file is added with its own size, so QIcon can choose the nearest one for a window, a
    // taskbar or a dialog.
    for (const int size : {16, 32, 48, 64, 128, 256})
        result.addFile(QStringLiteral(":/ruvo/icons/app/ruvo-%1.png").arg(size), QSize(size, size));
    return result;
}

} // namespace ruvo
