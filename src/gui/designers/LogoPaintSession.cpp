/*
 * Runs an outside paint program on the logo without blocking the editor. start writes the
 * document's paint start picture to a scratch file in the home folder, launches the resolved
 * program on that file and emits started. When LogoPaintRun reports finished, onFinished reads the
 * scratch file back into the document, reporting progress and then ended with whether the picture
 * was taken. askToEnd and end stop a program that is still running, and every failure is shown in
 * a warning box over the view.
 */
#include "LogoPaintSession.h"

#include "designers/LogoDocument.h"
#include "frame/AppContext.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace ruvo {

LogoPaintSession::LogoPaintSession(AppContext& context, LogoDocument& document, QWidget* view)
    : QObject(view), m_context(context), m_document(document), m_view(view)
{
    // The program's exit arrives later through this signal, so start returns at once and the
    // window stays usable meanwhile.
    connect(&m_run, &LogoPaintRun::finished, this, &LogoPaintSession::onFinished);
}

QString LogoPaintSession::scratchFile() const
{
    return QDir(m_context.home()).filePath(QStringLiteral("ELogo.bmp"));
}

void LogoPaintSession::warn(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, m_context.LoadText(1002), text, QMessageBox::Ok, m_view);
    box.exec();
}

LogoPaintSession::Start LogoPaintSession::start()
{
    // An empty result means no program is set or found; this returns NoProgram without any
    // message, so the caller can choose another way to edit.
    const QString program = LogoPaintRun::resolve(m_context.settings().paintProgram);
    if (program.isEmpty())
        return Start::NoProgram;
    const QString scratch = scratchFile();
    QString reason;
    // The scratch file must exist before launch; the reason from writeScratch fills the second
    // placeholder of message 5207.
    if (!m_document.writeScratch(scratch, m_document.paintStart(), &reason)) {
        warn(m_context.messages()(5207, {QDir::toNativeSeparators(scratch), reason}));
        return Start::Failed;
    }
    if (!m_run.start(program, scratch)) {
        warn(m_context.messages()(5222, {program}));
        return Start::Failed;
    }
    // Only the program's file name is passed on, not its full path.
    Q_EMIT started(QFileInfo(program).fileName());
    return Start::Started;
}

bool LogoPaintSession::askToEnd()
{
    // With nothing running there is nothing to ask, and the caller may go on.
    if (!m_run.isRunning())
        return true;
    QMessageBox box(QMessageBox::Question, m_context.LoadText(1001), m_context.LoadText(5223),
                    QMessageBox::Yes | QMessageBox::No, m_view);
    if (box.exec() != QMessageBox::Yes)
        return false;
    m_run.end();
    Q_EMIT ended(false);
    return true;
}

void LogoPaintSession::onFinished(bool crashed)
{
    // After a crash the scratch file is not read, so the document keeps its picture.
    if (crashed) {
        warn(m_context.LoadText(5227));
        Q_EMIT ended(false);
        return;
    }
    // The same path as in start, built from the home folder again, so both sides use one file.
    const QString scratch = scratchFile();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The callback only forwards the row count as a signal and returns true each time.
    const LogoBitmap::Fault fault = m_document.takePaintResult(scratch, [this](int done, int total) {
        Q_EMIT progress(done, total);
        return true;
    });
    QApplication::restoreOverrideCursor();
    if (fault != LogoBitmap::Fault::None) {
        // The fault's numeric value doubles as the number of its own message text.
        warn(m_context.messages()(5200, {QDir::toNativeSeparators(scratch), m_context.LoadText(int(fault))}));
        Q_EMIT ended(false);
        return;
    }
    // The paint program's file holds what is stored, converted.
    m_document.writeScratch(scratch, m_document.picture().image);
    Q_EMIT ended(true);
}

} // namespace ruvo
