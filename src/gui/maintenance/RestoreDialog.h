#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace ruvo {

class AppContext;

// The dated backups of the home folder, newest first, each with its check;
// a sound one is chosen and confirmed for a restore.
class RestoreDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RestoreDialog(AppContext& context, QWidget* parent = nullptr);

    QTreeWidget* backups() const { return m_backups; }
    // The folder the user confirmed, once the dialog was accepted.
    const QString& chosenFolder() const { return m_chosen; }

private:
    void updateButton();
    void confirm();

    AppContext& m_context;
    QTreeWidget* m_backups;
    QPushButton* m_restore;
    QString m_chosen;
};

} // namespace ruvo
