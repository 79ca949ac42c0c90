#pragma once

#include "base/BackgroundRun.h"
#include "gui/widgets/FileDialog.h"
#include "maintenance/PriceImport.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace ruvo {

class AppContext;

// "Preisliste einlesen": a price list file, a preview of its first rows
// with a list above each column saying which article column it fills, a
// mapping kept by name, a check that counts and names the refused lines
// before anything is written, and the import itself on a thread of its own
// with a bar and Cancel.
class PriceListDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PriceListDialog(AppContext& context, QWidget* parent = nullptr);

    // A test answers the file dialogs in their place.
    void setChoosers(FileDialog::Chooser open, FileDialog::Chooser save);
    void openFile(const QString& path);

    // Whether an import wrote articles (the console reads them again).
    bool wrote() const { return m_wrote; }
    const PriceImport::Result& result() const { return m_result; }

private:
    void chooseFile();
    void fillPreview(const PriceImport::Preview& preview);
    PriceMapping mapping() const;
    void showMapping(const PriceMapping& mapping);
    void loadMapping(const QString& name);
    void saveMapping();
    void start(bool dryRun);
    void finish(const PriceImport::Result& result, bool dryRun);
    void saveRefused();
    void setRunning(bool running);
    QString text(int number) const;

    AppContext& m_context;
    FileDialog::Chooser m_open = &FileDialog::open;
    FileDialog::Chooser m_save = &FileDialog::save;
    QString m_path;
    QList<QPair<QString, QString>> m_columns; // article column, caption
    BackgroundRun m_run;
    PriceImport::Result m_result;
    bool m_wrote = false;

    QLineEdit* m_file;
    QPushButton* m_choose;
    QLabel* m_found;
    QCheckBox* m_header;
    QTableWidget* m_preview;
    QComboBox* m_mapName;
    QPushButton* m_saveMap;
    QCheckBox* m_addNew;
    QCheckBox* m_allOrNothing;
    QCheckBox* m_wait;
    QDateEdit* m_waitUntil;
    QProgressBar* m_progress;
    QLabel* m_summary;
    QListWidget* m_refused;
    QPushButton* m_saveRefused;
    QPushButton* m_check;
    QPushButton* m_import;
    QPushButton* m_cancel;
    QPushButton* m_close;
};

} // namespace ruvo
