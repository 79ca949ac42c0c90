#pragma once

#include <QUndoCommand>

namespace ruvo {

class KeyboardDocument;

// The keyboard's name changes; the keystrokes of one run of typing merge
// into one step.
class KeyboardRenameCommand : public QUndoCommand
{
public:
    KeyboardRenameCommand(KeyboardDocument& document, QString before, QString after, const QString& text);

    void undo() override;
    void redo() override;
    int id() const override { return Id; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    static constexpr int Id = 0x4b42; // unique among the keyboard's commands

    KeyboardDocument& m_document;
    QString m_before;
    QString m_after;
};

} // namespace ruvo
