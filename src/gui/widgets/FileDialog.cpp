/*
 * Forwards each request unchanged to Qt's standard static file dialogs, so these two functions can
 * serve as a view's default Chooser.
 */
#include "FileDialog.h"

#include <QFileDialog>

namespace ruvo {

QString FileDialog::save(QWidget* parent, const QString& title, const QString& proposed,
                         const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, title, proposed, filter);
}

QString FileDialog::open(QWidget* parent, const QString& title, const QString& proposed,
                         const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, proposed, filter);
}

} // namespace ruvo
