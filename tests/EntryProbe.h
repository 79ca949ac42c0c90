#pragma once

#include "gui/frame/MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>

// Runs an entry of a menu, a popup menu or a toolbar as a user does and
// tells what it brought about: a window or dialog that opened, a view that
// came to the front, a folder handed to the file manager, or a change in the
// window under watch (a panel shown, other rows). Whatever opened is closed
// again, so the next entry starts from the same place. An entry that brings
// about nothing leaves the list of effects empty.
class EntryProbe : public QObject
{
    Q_OBJECT

public:
    // The effect of an entry that could not be reached: no effect at all.
    static inline const QString Stuck = QStringLiteral("stuck before ");

    // watched: the view whose own changes count (shown controls, its state()).
    EntryProbe(ruvo::MainWindow* window, QWidget* watched, std::function<QString()> state)
        : m_window(window), m_watched(watched), m_state(std::move(state))
    {
        // Folders land here instead of in a file manager.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
        connect(&m_poll, &QTimer::timeout, this, &EntryProbe::poll);
        m_poll.setInterval(10);
    }
    ~EntryProbe() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    // Runs trigger; path names the entries to click, in order, in the popup
    // menus that open meanwhile (a sub-menu's title, then its entry). The
    // effects seen, empty for none.
    QStringList run(const std::function<void()>& trigger, const QStringList& path = {})
    {
        m_effects.clear();
        m_path = path;
        m_clickPending = false;
        const Snapshot before = snapshot();
        m_known = before.windows;
        m_poll.start();
        trigger();
        // The popup of a menu bar stays open after the click that opened it.
        const bool settled = QTest::qWaitFor(
            [this] { return m_path.isEmpty() && !m_clickPending && !QApplication::activePopupWidget(); },
            5000);
        m_poll.stop();
        if (!settled) {
            m_effects << Stuck + m_path.join(u'/');
            m_path.clear();
            closePopups();
        }
        QCoreApplication::processEvents();
        compare(before, snapshot());
        return m_effects;
    }

    // The visible entries of the popup menu trigger opens, which is closed unchosen.
    QList<QAction*> entriesOf(const std::function<void()>& trigger)
    {
        QList<QAction*> entries;
        QTimer::singleShot(0, this, [&entries] {
            if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000))
                return;
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* action : menu->actions()) {
                    if (action->isVisible() && !action->isSeparator())
                        entries << action;
                }
            }
            closePopups();
        });
        trigger();
        if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000))
            closePopups();
        return entries;
    }

private Q_SLOTS:
    void openUrl(const QUrl& url) { m_effects << QStringLiteral("folder ") + url.toLocalFile(); }

private:
    struct Snapshot
    {
        QWidget* front = nullptr;
        QSet<QWidget*> windows;  // visible top-level windows
        QSet<QWidget*> controls; // visible controls of the watched view
        QString state;
    };

    Snapshot snapshot() const
    {
        Snapshot shot;
        shot.front = m_window->frontView();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && !qobject_cast<QMenu*>(top))
                shot.windows.insert(top);
        }
        if (!m_watched)
            return shot; // gone with the main window
        // Only the view's own named controls: a scroll bar that comes with
        // a repaint is nothing an entry did.
        for (QWidget* control : m_watched->findChildren<QWidget*>()) {
            const QString name = control->objectName();
            if (control->isVisible() && !name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
                shot.controls.insert(control);
        }
        shot.state = m_state();
        return shot;
    }

    static QString nameOf(const QObject* object)
    {
        if (!object)
            return QStringLiteral("nothing");
        return object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                              : object->objectName();
    }

    void poll()
    {
        // A modal dialog: noted and closed, so the entry's code runs on.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            if (dialog->isVisible() && !m_known.contains(dialog)) {
                m_known.insert(dialog);
                m_effects << QStringLiteral("dialog ") + nameOf(dialog);
                QMetaObject::invokeMethod(
                    this, [dialog = QPointer<QDialog>(dialog)] { closeDialog(dialog); },
                    Qt::QueuedConnection);
            }
            return;
        }
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || m_clickPending)
            return;
        QAction* next = nullptr;
        for (QAction* action : menu->actions()) {
            if (!m_path.isEmpty() && action->objectName() == m_path.first() && action->isVisible())
                next = action;
        }
        if (!next) {
            // A popup with nothing left to choose is closed; otherwise the
            // sub-menu with the next entry is still to open.
            if (m_path.isEmpty())
                closePopups();
            return;
        }
        m_path.removeFirst();
        m_clickPending = true;
        // Clicked from the event loop, not inside this timer, so that the
        // timer goes on closing the dialogs the entry opens.
        QMetaObject::invokeMethod(
            this,
            [this, menu = QPointer<QMenu>(menu), next = QPointer<QAction>(next)] {
                if (menu && next)
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(next).center());
                m_clickPending = false;
            },
            Qt::QueuedConnection);
    }

    static void closeDialog(QDialog* dialog)
    {
        if (!dialog)
            return;
        // A question is answered with its escape button or No: nothing is
        // deleted or overwritten on the way.
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            QAbstractButton* button = box->escapeButton();
            if (!button)
                button = box->button(QMessageBox::No);
            if (button) {
                button->click();
                return;
            }
        }
        dialog->reject();
    }

    static void closePopups()
    {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    void compare(const Snapshot& before, const Snapshot& after)
    {
        if (after.front != before.front) {
            m_effects << QStringLiteral("view ") + nameOf(after.front);
            // Closed as its own window would close, the main window's menus again enabled.
            if (after.front) {
                m_window->SetTopForm(0);
                m_window->closeView(after.front);
            }
        }
        for (QWidget* window : after.windows - before.windows) {
            if (window == m_window)
                continue;
            m_effects << QStringLiteral("window ") + nameOf(window);
            window->close();
        }
        if (!m_window->isVisible() && before.windows.contains(m_window))
            m_effects << QStringLiteral("main window closed");
        QStringList shown;
        for (QWidget* control : after.controls - before.controls)
            shown << nameOf(control);
        if (!shown.isEmpty())
            m_effects << QStringLiteral("shown ") + shown.join(u',');
        if (after.state != before.state)
            m_effects << QStringLiteral("state ") + before.state + QStringLiteral(" -> ") + after.state;
    }

    ruvo::MainWindow* m_window;
    QPointer<QWidget> m_watched;
    std::function<QString()> m_state;
    QTimer m_poll;
    QStringList m_path;
    bool m_clickPending = false;
    QSet<QWidget*> m_known;
    QStringList m_effects;
};
