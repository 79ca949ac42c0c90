#pragma once

#include "frame/SettingsForm.h"

#include <QWidget>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QToolBar;

namespace ruvo {

class AppContext;
class FieldBehaviour;
class ViewHost;

// The workstation settings (form "Form1"): language, data folder, exchange
// folder, options, interface, port and printer address. It fills the main
// window while it is open; the rules of what is shown and stored are
// SettingsForm's.
class SettingsView : public QWidget
{
    Q_OBJECT

public:
    using FolderChooser = std::function<QString(QWidget* parent, const QString& title, const QString& start)>;

    // firstRun: opened by the start because there is no usable data folder;
    // a save that makes one usable then ends the program.
    SettingsView(AppContext& context, ViewHost& host, bool firstRun, QWidget* parent = nullptr);
    ~SettingsView() override;

    // The main window's help opener; the view asks for the topic "settings".
    void setHelp(std::function<void(const QString& topic)> help) { m_help = std::move(help); }
    // The folder dialog; a test gives its own.
    void setFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }

    bool isChanged() const { return m_changed; }

Q_SIGNALS:
    // The settings were written and the view is done: the main window reads
    // them again, and after a first run starts the program anew.
    void saved(bool firstRun);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void load();
    SettingsForm::Values values() const;
    // fromExit: the user answered Yes to saving on exit; an unusable data
    // folder then closes the view instead of keeping it open.
    void save(bool fromExit);
    void onExit();
    void onSearch();
    void offerInstallation();
    void finish();

    AppContext& m_context;
    ViewHost& m_host;
    SettingsForm m_form;
    bool m_firstRun;
    int m_languageAtStart = 0; // the language the windows were built in
    bool m_loading = false;
    bool m_changed = false;
    std::function<void(const QString&)> m_help;
    FolderChooser m_chooseFolder;
    FieldBehaviour* m_fields = nullptr;

    QToolBar* m_toolBar = nullptr;
    QAction* m_search = nullptr;
    QComboBox* m_language = nullptr;
    QLineEdit* m_dataPath = nullptr;
    QLineEdit* m_ostracomPath = nullptr;
    QListWidget* m_options = nullptr;
    QComboBox* m_interface = nullptr;
    QLineEdit* m_comPort = nullptr;
    QLineEdit* m_server = nullptr;
    QLabel* m_serverProblem = nullptr;
    QSpinBox* m_lockTimeout = nullptr;
    QLineEdit* m_ipAddress = nullptr;
};

} // namespace ruvo
