#pragma once

#include "gui/frame/EndGuard.h"
#include "gui/widgets/FileDialog.h"
#include "services/DataFileService.h"
#include "services/PrinterDataImportRun.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ruvo {

class AppContext;
class ViewHost;

// The import window ("Daten einlesen"): the tables a printer data file can
// rebuild, ticked by the user, imported one after the other with a progress
// bar. The rules are the printer data import's; this lists, asks and shows.
class ImportView : public QWidget, public EndGuard
{
    Q_OBJECT

public:
    // The file to import ("" when the user cancels).
    using FileChooser = FileDialog::Chooser;

    // Yes or no to a question (No is the default answer).
    using Question = std::function<bool(QWidget* parent, const QString& caption, const QString& question)>;

    ImportView(AppContext& context, ViewHost& host, QWidget* parent = nullptr);

    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    void setQuestion(Question question) { m_ask = std::move(question); }
    // Closing window while an import runs stops the import first and closes
    // the window when the table being read is back as it was.
    bool mayEndProgram(QWidget* window) override;

    QTreeWidget* list() const { return m_list; }
    QPushButton* importButton() const { return m_import; }
    QPushButton* cancelButton() const { return m_cancel; }
    QProgressBar* progressBar() const { return m_progress; }
    QLabel* counter() const { return m_counter; }
    bool isBusy() const { return m_run.isRunning(); }
    // What the last import did, table by table.
    const QList<TableImport>& results() const { return m_results; }

Q_SIGNALS:
    // The window is gone: the data console comes back to the front.
    void closed();
    // An entry's import begins or ends (its entry is bold and red meanwhile).
    void tableStarted(const QString& table);
    void importFinished();

private:
    void build();
    void loadList();
    void onImport();
    QList<QTreeWidgetItem*> tickedEntries() const;
    bool confirmReplacing(const PrinterDataImport& import, const QList<QTreeWidgetItem*>& entries);
    void onCancel();
    void onProgress(qint64 done, qint64 total);
    void onTableStarted(const QString& table);
    void onTableFinished(const TableImport& result);
    void onRunFinished();
    QTreeWidgetItem* entryOf(const QString& table) const;
    void markRunning(QTreeWidgetItem* item, bool running);
    QString text(int number) const;

    AppContext& m_context;
    ViewHost& m_host;
    DataFileService m_service;
    FileChooser m_chooseFile;
    Question m_ask;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_import = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_counter = nullptr;
    QString m_file;
    QStringList m_tables; // those of the run, in order
    QList<TableImport> m_results;
    QStringList m_summary;
    QPointer<QWidget> m_closeWhenDone;
    int m_rowsDone = 0;
    PrinterDataImportRun m_run; // last: it ends its work before the rest goes
};

} // namespace ruvo
