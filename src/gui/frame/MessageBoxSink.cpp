/*
 * Turns a parent widget into a message sink that shows each message in a modal box with an OK
 * button. The parent is held through a QPointer, so if the parent is deleted in the meantime the
 * box opens without one rather than over a dangling pointer.
 */
#include "MessageBoxSink.h"

#include <QMessageBox>
#include <QPointer>

namespace ruvo {

MessageSink messageBoxSink(QWidget* parent)
{
    QPointer<QWidget> owner(parent);
    return [owner](const UserMessage& message) {
        QMessageBox::Icon icon = QMessageBox::Information;
        switch (message.icon) {
        case UserMessage::Icon::Information:
            icon = QMessageBox::Information;
            break;
        case UserMessage::Icon::Warning:
            icon = QMessageBox::Warning;
            break;
        case UserMessage::Icon::Error:
            icon = QMessageBox::Critical;
            break;
        case UserMessage::Icon::Question:
            icon = QMessageBox::Question;
            break;
        }
        QMessageBox box(icon, message.caption, message.text, QMessageBox::Ok, owner.data());
        box.exec();
    };
}

} // namespace ruvo
