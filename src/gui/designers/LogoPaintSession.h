#pragma once

#include "designers/LogoPaintRun.h"

#include <QObject>

class QWidget;

namespace ruvo {

class AppContext;
class LogoDocument;

// One logo in the paint program: the picture goes out as ELogo.bmp in the
// home folder, the program of the PaintProgram setting works on it while the
// editor stays usable, and what it leaves is converted by the black rule
// into the document as one undo step. Failures are told in message boxes
// over the view.
class LogoPaintSession : public QObject
{
    Q_OBJECT

public:
    enum class Start
    {
        Started,
        NoProgram, // no paint program set or found
        Failed     // told to the user already
    };

    LogoPaintSession(AppContext& context, LogoDocument& document, QWidget* view);

    Start start();
    bool isRunning() const { return m_run.isRunning(); }
    // Asks before ending a running program; true when none runs any more.
    bool askToEnd();
    void end() { m_run.end(); }

Q_SIGNALS:
    void started(const QString& programName);
    // The conversion of the returned picture, row by row.
    void progress(int done, int total);
    // The program has ended; taken when its picture is in the document.
    void ended(bool taken);

private:
    void onFinished(bool crashed);
    void warn(const QString& text);
    QString scratchFile() const;

    AppContext& m_context;
    LogoDocument& m_document;
    QWidget* m_view;
    LogoPaintRun m_run;
};

} // namespace ruvo
