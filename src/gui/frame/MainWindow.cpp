#include "MainWindow.h"

#include "frame/AppContext.h"

#include <QCloseEvent>

namespace ruvo {

MainWindow::MainWindow(AppContext& context, QWidget* parent) : QMainWindow(parent), m_context(context)
{
    QString caption = m_context.LoadText(1110);
    if (!m_context.customerFolder().isEmpty())
        caption += QStringLiteral(" [%1]").arg(m_context.customerFolder());
    setWindowTitle(caption);
    resize(800, 600);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    m_context.databases().closeAll();
    event->accept();
}

} // namespace ruvo
