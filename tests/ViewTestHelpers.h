#pragma once

#include "gui/frame/EndGuard.h"
#include "gui/frame/ViewHost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

// The undo and redo keys every designer takes, one row each: Ctrl+Z takes a
// step back, Ctrl+Y and Ctrl+Shift+Z do it again, as do the platform's own
// keys. Columns "undo" and "redo".
struct UndoRedoKeys
{
    const char* name;
    QKeySequence undo;
    QKeySequence redo;
};

inline QList<UndoRedoKeys> undoRedoKeys()
{
    return {
        {"Ctrl+Y", QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
        {"Ctrl+Shift+Z", QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        {"platform", QKeySequence(QKeySequence::Undo), QKeySequence(QKeySequence::Redo)}};
}

inline void addUndoRedoKeyRows()
{
    QTest::addColumn<QKeySequence>("undo");
    QTest::addColumn<QKeySequence>("redo");
    for (const UndoRedoKeys& keys : undoRedoKeys())
        QTest::newRow(keys.name) << keys.undo << keys.redo;
}

// The main window as far as a view sees it: what it was asked to do.
class RecordingHost : public ruvo::ViewHost
{
public:
    void showView(QWidget* view) override { shown << view; }
    void closeView(QWidget* view) override { closed << view; }
    void SetTopForm(int mode) override { topForm << mode; }
    void ShowStatus(const QString& text) override { status << text; }
    void closeApplication() override { ++applicationClosed; }

    QString lastStatus() const { return status.isEmpty() ? QString() : status.last(); }

    QList<QWidget*> shown;
    QList<QWidget*> closed;
    QList<int> topForm;
    QStringList status;
    int applicationClosed = 0;
};

// A window that ends as the main window does: it closes only when every view
// given agrees (the views a test put in it).
class GuardedWindow : public QWidget
{
public:
    explicit GuardedWindow(QList<QWidget*> views = {}) : m_views(std::move(views)) {}
    void guard(QWidget* view) { m_views << view; }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (ruvo::EndGuard::allMayEnd(m_views, this))
            event->accept();
        else
            event->ignore();
    }

private:
    QList<QWidget*> m_views;
};

// Answers the message boxes a view opens, in order, and records them.
class BoxAnswers : public QObject
{
public:
    struct Seen
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };

    explicit BoxAnswers(QList<QMessageBox::StandardButton> answers) : m_answers(std::move(answers))
    {
        connect(&m_timer, &QTimer::timeout, this, &BoxAnswers::answer);
        m_timer.start(10);
    }

    QList<Seen> seen;

private:
    void answer()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        seen.append({box->windowTitle(), box->text(), box->icon()});
        // A box nobody expected is closed so the test goes on and fails on the record.
        const QMessageBox::StandardButton answer =
            m_answers.isEmpty() ? QMessageBox::NoButton : m_answers.takeFirst();
        if (QAbstractButton* button = box->button(answer))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            box->done(QMessageBox::Cancel);
    }

    QList<QMessageBox::StandardButton> m_answers;
    QTimer m_timer;
};
