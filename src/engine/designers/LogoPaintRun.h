#pragma once

#include <QObject>
#include <QProcess>

namespace ruvo {

// The paint program working on a logo's scratch file. It runs while the
// editor keeps handling the window, and it never outlives the editor: ending
// the run ends the program.
class LogoPaintRun : public QObject
{
    Q_OBJECT

public:
    explicit LogoPaintRun(QObject* parent = nullptr);
    ~LogoPaintRun() override;

    // The program of the setting, else the first of mtpaint, kolourpaint and
    // gimp on the PATH; empty when there is none.
    static QString resolve(const QString& setting);

    // Starts program with the file as its one argument (never through a
    // shell); false when it cannot be started.
    bool start(const QString& program, const QString& file);
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    // Asks the program to close and kills it when it does not.
    void end(int graceMs = 2000);

Q_SIGNALS:
    // The program has ended by itself; crashed when it did not end normally.
    void finished(bool crashed);

private:
    QProcess m_process;
    bool m_ending = false;
};

} // namespace ruvo
