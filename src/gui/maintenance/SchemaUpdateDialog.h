#pragma once

#include "maintenance/MasterUpgrade.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ruvo {

class AppContext;

// The window of the master database's layout update at start ("frmAUpdate"):
// it shows the backup and each step as they run, and closes itself when the
// database is current; an update that could not run stays on screen with its
// reason until the user closes the window.
class SchemaUpdateDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SchemaUpdateDialog(AppContext& context, QWidget* parent = nullptr);

    const MasterUpgrade::Result& result() const { return m_result; }

private:
    void runUpdate();
    void addLine(const QString& line);

    AppContext& m_context;
    QLabel* m_lines;
    QProgressBar* m_progress;
    QPushButton* m_close;
    QStringList m_shown;
    MasterUpgrade::Result m_result;
};

} // namespace ruvo
