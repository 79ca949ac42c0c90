#include "EditorStart.h"

#include "MainWindow.h"
#include "MessageBoxSink.h"
#include "SplashWindow.h"
#include "frame/AppContext.h"
#include "frame/StartSequence.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace ruvo {

EditorStart::EditorStart(AppContext& context, StartSequence& start) : m_context(context), m_start(start) {}

EditorStart::~EditorStart() = default;

bool EditorStart::begin()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_splash = std::make_unique<SplashWindow>(m_start.splashCaption());
    m_splash->show();
    if (!m_start.claimInstance()) {
        QApplication::restoreOverrideCursor();
        QApplication::beep();
        const UserMessage refusal = m_start.refusal();
        QMessageBox box(QMessageBox::Warning, refusal.caption, refusal.text, QMessageBox::Ok, m_splash.get());
        box.setObjectName(QStringLiteral("refusal"));
        box.exec();
        return false;
    }
    QApplication::restoreOverrideCursor();
    QTimer::singleShot(m_splashDelay, this, &EditorStart::showMainWindow);
    return true;
}

void EditorStart::showMainWindow()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_main = std::make_unique<MainWindow>(m_context, m_start);
    m_context.setMessageSink(messageBoxSink(m_main.get()));
    m_splash.reset();
    m_main->show();
    QApplication::restoreOverrideCursor();
    Q_EMIT mainWindowShown();
}

} // namespace ruvo
