#pragma once

#include "gui/frame/EndGuard.h"
#include "gui/widgets/FileDialog.h"
#include "printer/ActionList.h"
#include "services/TransferService.h"

#include <QWidget>
#include <functional>

class QAction;
class QActionGroup;
class QProgressBar;
class QToolBar;
class QTreeWidget;

namespace ruvo {

class ActionListWidget;
class AppContext;
class CommunicationFrame;
class LbsFrame;
class PrinterKeyboard;
class ViewHost;

// The transfer view ("frmUpdate"): the user chooses what goes to the printer
// and follows it there; opened for a file export, it writes the same records
// into a file. The rules are ActionList's and the transfer service's; this
// shows them, asks, and never blocks the window while a transfer runs.
class TransferView : public QWidget, public EndGuard
{
    Q_OBJECT

public:
    // The name of the file to export to ("" when the user cancels).
    using FileChooser = FileDialog::Chooser;
    // A yes/no question; true for yes.
    using Question = std::function<bool(QWidget* parent, const QString& caption, const QString& text)>;

    TransferView(AppContext& context, ViewHost& host, bool fileExport, QWidget* parent = nullptr);
    ~TransferView() override;

    void setHelp(std::function<void(const QString& topic)> help) { m_help = std::move(help); }
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    void setQuestion(Question question) { m_ask = std::move(question); }
    // Closing this window while a transfer runs asks first, and a yes ends
    // the transfer as cancel does (the change marks stay). The exit button
    // asks the same way.
    bool mayEndProgram(QWidget* window) override;

    bool isFileExport() const { return m_fileExport; }
    SendMode mode() const { return m_mode; }
    bool isBusy() const { return m_busy; }
    TransferService& service() { return m_service; }
    const ActionList& actionList() const;

    QTreeWidget* actions() const;
    QTreeWidget* stores() const;
    QToolBar* toolBar() const { return m_toolBar; }
    QProgressBar* progressBar() const { return m_progress; }
    CommunicationFrame* communicationFrame() const { return m_communication; }
    LbsFrame* lbsFrame() const { return m_lbs; }
    PrinterKeyboard* keyboard() const { return m_keyboard; }

Q_SIGNALS:
    // The view is gone: the data console shows the marks as they are now.
    void closed();
    // A transfer, request, export or LBS fetch has ended.
    void transferEnded(const ruvo::TransferOutcome& outcome);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    QAction* addButton(const char* key, const QString& iconKey, int number);
    void setMode(SendMode mode);
    void showModeButtons();
    void LoadActions();
    void loadStores();
    void CheckForChanged();
    void ClearList();
    void SizeForm();
    void onSend();
    void sendActions(const QStringList& actions, const QList<int>& typedKeys = {});
    void exportToFile(TransferRequest request);
    void exportLbs(TransferRequest request);
    void startTransfer(const QString& firstText);
    void onProgress(const QString& text);
    void onFinished(const TransferOutcome& outcome);
    void onCancel();
    void onLbsConfirmed();
    void onLbsCancelled();
    void setBusy(bool busy);
    void giveBack(bool clearChoice);
    // Shows how a job ended in the status bar and gives back the text shown.
    QString report(const TransferOutcome& outcome);
    void onExit();
    void onExportProgress(qint64 done, qint64 total);
    void onExportFinished(const TransferOutcome& outcome);
    QString text(int number) const;

    AppContext& m_context;
    ViewHost& m_host;
    TransferService m_service;
    bool m_fileExport;
    bool m_serviceReady = false;
    SendMode m_mode = SendMode::Rs232;

    QToolBar* m_toolBar;
    QAction* m_exit;
    QAction* m_send;
    QAction* m_helpButton;
    QAction* m_keyboardButton;
    QActionGroup* m_modes;
    QAction* m_rs;
    QAction* m_lbsButton;
    QAction* m_ip;
    ActionListWidget* m_lists;
    QProgressBar* m_progress;
    CommunicationFrame* m_communication;
    LbsFrame* m_lbs;
    PrinterKeyboard* m_keyboard;

    std::function<void(const QString&)> m_help;
    FileChooser m_chooseFile;
    Question m_ask;

    bool m_busy = false;
    bool m_closing = false;
    QString m_progressPrefix; // the view's own first line above the driver's texts
    int m_linesToSend = 0;
    QString m_exportPath;
    TransferResult m_lbsResult;
    QList<int> m_lastKeys; // the sequence typed last, for sending it again
};

} // namespace ruvo
