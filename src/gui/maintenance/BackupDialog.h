#pragma once

#include "maintenance/DatabaseBackup.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace ruvo {

class AppContext;

// The small window of a backup ("frmBackup"): it names each database as it
// is copied and closes itself when every copy is good; a copy that failed
// stays on screen, named, until the user closes the window.
class BackupDialog : public QDialog
{
    Q_OBJECT

public:
    // caption: the menu entry's text (database or program backup).
    BackupDialog(AppContext& context, const QString& folder, int caption, QWidget* parent = nullptr);

    const DatabaseBackup::Result& result() const { return m_result; }
    QLabel* list() const { return m_list; }

private:
    void runBackup();

    AppContext& m_context;
    QString m_folder;
    QLabel* m_list;
    QPushButton* m_close;
    DatabaseBackup::Result m_result;
};

} // namespace ruvo
