/*
 * Edits the workstation settings as a view in the main window's client area. The constructor
 * builds the form with text numbers as captions, has LocalizeForm replace them, and then fills the
 * controls from SettingsForm, which does the loading, checking and writing. m_loading keeps these
 * fills by code from marking the form as changed. save asks SettingsForm for a refusal, writes,
 * and shows the values as stored. It then either ends the program after a first run, shows notes
 * and closes the view, or keeps the view open while the data path is still invalid. finish
 * releases the menus taken in the constructor and hands the view back to the host.
 */
#include "SettingsView.h"

#include "LocalizeForm.h"
#include "ViewHost.h"
#include "frame/AppContext.h"
#include "gui/widgets/FieldBehaviour.h"
#include "gui/widgets/Icons.h"
#include "gui/widgets/ToolButton.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ruvo {

namespace {

QMessageBox::Icon boxIcon(UserMessage::Icon icon)
{
    switch (icon) {
    case UserMessage::Icon::Warning:
        return QMessageBox::Warning;
    case UserMessage::Icon::Error:
        return QMessageBox::Critical;
    case UserMessage::Icon::Question:
        return QMessageBox::Question;
    case UserMessage::Icon::Information:
        break;
    }
    return QMessageBox::Information;
}

// With Yes among the buttons, Yes becomes the default so Enter confirms. exec returns the
// StandardButton that was pressed, which callers compare with QMessageBox::Yes.
int showBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok)
{
    QMessageBox box(icon, caption, text, buttons, parent);
    if (buttons & QMessageBox::Yes)
        box.setDefaultButton(QMessageBox::Yes);
    return box.exec();
}

QString defaultChooser(QWidget* parent, const QString& title, const QString& start)
{
    return QFileDialog::getExistingDirectory(parent, title, start);
}

} // namespace

SettingsView::SettingsView(AppContext& context, ViewHost& host, bool firstRun, QWidget* parent)
    : QWidget(parent), m_context(context), m_host(host), m_form(context), m_firstRun(firstRun),
      m_chooseFolder(defaultChooser)
{
    setObjectName(QStringLiteral("Form1"));
    // Kept before anything is saved so that languageNote can later tell whether the language
    // changed.
    m_languageAtStart = m_context.settings().language;
    build();
    // The order matters: build sets the numeric captions, localizing follows, and load fills the
    // data only afterwards, so no loaded value is taken for a text number.
    LocalizeForm(this, [this](int number) { return m_context.LoadText(number); });
    load();
    // While the settings are open, the menus that lead elsewhere are shut.
    m_host.SetTopForm(1);
}

SettingsView::~SettingsView() = default;

void SettingsView::build()
{
    // Captions are text numbers until LocalizeForm puts them into the user's language.
    setWindowTitle(QStringLiteral("1506"));
    setAccessibleName(QStringLiteral("1506"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setAccessibleName(QStringLiteral("1506"));
    setProperty("helpTopic", QStringLiteral("settings"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setMovable(false);
    // Each button starts with its text number as a string, for example 1053 becomes "1053", until
    // LocalizeForm replaces it.
    const auto addButton = [this](const char* key, const char* iconKey, int text) {
        return addToolButton(m_toolBar, key, icon(QLatin1String(iconKey)), QString::number(text));
    };
    connect(addButton("exit", "back", 1053), &QAction::triggered, this, &SettingsView::onExit);
    connect(addButton("save", "save", 1039), &QAction::triggered, this, [this] { save(false); });
    m_search = addButton("search", "search", 1051);
    connect(m_search, &QAction::triggered, this, &SettingsView::onSearch);
    connect(addButton("help", "help", 1116), &QAction::triggered, this, [this] {
        if (m_help)
            m_help(QStringLiteral("settings"));
    });
    outer->addWidget(m_toolBar);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setContentsMargins(24, 16, 24, 16);
    form->setVerticalSpacing(10);
    int row = 0;
    // row numbers the labels Label1, Label2 and so on, in the order the rows are added. Each input
    // gets the same text number as its accessible name, so that name is localized as well.
    const auto addRow = [this, form, &row](int text, QWidget* input, const char* name) {
        auto* label = new QLabel(QString::number(text), this);
        label->setObjectName(QStringLiteral("Label%1").arg(++row));
        label->setBuddy(input);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        input->setObjectName(QLatin1String(name));
        input->setAccessibleName(QString::number(text));
        form->addRow(label, input);
    };
    m_language = new QComboBox(this);
    addRow(1500, m_language, "languageList");
    m_dataPath = new QLineEdit(this);
    m_dataPath->setMinimumWidth(420);
    addRow(1501, m_dataPath, "dataPath");
    m_ostracomPath = new QLineEdit(this);
    addRow(1504, m_ostracomPath, "ostracomPath");
    m_options = new QListWidget(this);
    addRow(1505, m_options, "optionsList");
    m_interface = new QComboBox(this);
    addRow(1509, m_interface, "interfaceList");
    m_comPort = new QLineEdit(this);
    m_comPort->setMaximumWidth(80);
    addRow(1503, m_comPort, "comPort");
    m_ipAddress = new QLineEdit(this);
    m_ipAddress->setMaximumWidth(200);
    addRow(1532, m_ipAddress, "ipAddress");
    m_server = new QLineEdit(this);
    m_server->setPlaceholderText(m_context.LoadText(3842));
    addRow(3840, m_server, "serverEntry");
    // Why the entry cannot be used, while it is typed: the save refuses it anyway.
    m_serverProblem = new QLabel(this);
    m_serverProblem->setObjectName(QStringLiteral("serverProblem"));
    m_serverProblem->setAccessibleName(QStringLiteral("3840"));
    m_serverProblem->setWordWrap(true);
    m_serverProblem->setVisible(false);
    // The problem label has no caption and gets its own row under the server entry.
    form->addRow(QString(), m_serverProblem);
    m_lockTimeout = new QSpinBox(this);
    // The range starts at 1, so a lock wait of zero cannot be entered.
    m_lockTimeout->setRange(1, WorkstationSettings::MaxLockTimeoutS);
    m_lockTimeout->setMaximumWidth(80);
    addRow(4011, m_lockTimeout, "lockTimeout");

    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("page"));
    page->setAccessibleName(QStringLiteral("1506"));
    page->setLayout(form);
    page->setMaximumWidth(900);
    outer->addWidget(page, 0, Qt::AlignLeft | Qt::AlignTop);
    outer->addStretch(1);

    m_fields = new FieldBehaviour(m_context.settings(), this);
    connect(m_server, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Every edit is checked again; an empty problem text hides the label.
        const QString problem = m_form.serverProblem(text);
        m_serverProblem->setText(problem);
        m_serverProblem->setVisible(!problem.isEmpty());
        // The wait is the server's; the files of a data folder have their own.
        m_lockTimeout->setEnabled(!text.trimmed().isEmpty());
    });
    connect(m_lockTimeout, &QSpinBox::valueChanged, this, [this] {
        // m_loading suppresses this while load or save fill the controls, so only the user's edits
        // count as changes.
        if (!m_loading)
            m_changed = true;
    });
    for (QLineEdit* box : {m_dataPath, m_ostracomPath, m_ipAddress, m_server}) {
        m_fields->attach(box);
        connect(box, &QLineEdit::textChanged, this, [this] {
            if (!m_loading)
                m_changed = true;
        });
    }
    // The port is only ever read as a number.
    m_fields->attach(m_comPort, {}, FieldBehaviour::KeyFilter::DigitsOnly);
    connect(m_comPort, &QLineEdit::textChanged, this, [this] {
        if (!m_loading)
            m_changed = true;
    });

    m_search->setEnabled(false);
    // The search button is enabled exactly while the data path box has the focus.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { m_search->setEnabled(now == m_dataPath); });
}

void SettingsView::load()
{
    m_loading = true;
    const SettingsForm::Values v = m_form.load();
    // The combo box and list items are added after LocalizeForm has run, so their texts are never
    // read as text numbers.
    m_language->addItems(m_form.languageItems());
    m_language->setCurrentIndex(v.languageIndex);
    m_dataPath->setText(v.dataPath);
    m_ostracomPath->setText(v.ostracomPath);
    const QStringList options = m_form.optionItems();
    for (int i = 0; i < options.size(); ++i) {
        auto* item = new QListWidgetItem(options.at(i), m_options);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // value(i) gives false for an index beyond the loaded bits, so such an option starts
        // unchecked.
        item->setCheckState(v.options.value(i) ? Qt::Checked : Qt::Unchecked);
        // A bit without a meaning is kept as it is, not offered; one that is set stays visible.
        item->setHidden(!SettingsForm::optionInUse(i) && !v.options.value(i));
    }
    int shown = 0;
    // Walking backwards leaves the first visible row current, and counts the visible rows on the
    // way.
    for (int i = m_options->count() - 1; i >= 0; --i) {
        if (!m_options->item(i)->isHidden()) {
            m_options->setCurrentRow(i);
            ++shown;
        }
    }
    // Every option offered at once, without scrolling.
    m_options->setMinimumHeight(m_options->sizeHintForRow(0) * shown + 2 * m_options->frameWidth() + 4);
    m_interface->addItems(m_form.interfaceItems());
    m_interface->setCurrentIndex(v.interfaceIndex);
    m_comPort->setText(v.comPort);
    m_ipAddress->setText(v.ipAddress);
    m_server->setText(v.serverEntry);
    m_lockTimeout->setValue(v.lockTimeout);
    m_lockTimeout->setEnabled(!v.serverEntry.trimmed().isEmpty());
    m_loading = false;
    // Whatever the fill did, the form starts out unchanged.
    m_changed = false;
}

SettingsForm::Values SettingsView::values() const
{
    SettingsForm::Values v;
    v.languageIndex = m_language->currentIndex();
    v.dataPath = m_dataPath->text();
    v.ostracomPath = m_ostracomPath->text();
    // Hidden items are read as well, in list order, so bits that are not offered are written back
    // as they were loaded.
    for (int i = 0; i < m_options->count(); ++i)
        v.options << (m_options->item(i)->checkState() == Qt::Checked);
    v.interfaceIndex = m_interface->currentIndex();
    v.comPort = m_comPort->text();
    v.ipAddress = m_ipAddress->text();
    v.serverEntry = m_server->text();
    v.lockTimeout = m_lockTimeout->value();
    return v;
}

void SettingsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FieldBehaviour::FillClientArea(this);
}

void SettingsView::save(bool fromExit)
{
    const SettingsForm::Values input = values();
    // A refusal saves nothing. The focus goes to the server entry if serverProblem objects to it,
    // otherwise to the IP address.
    if (const std::optional<UserMessage> refusal = m_form.refusal(input)) {
        showBox(this, boxIcon(refusal->icon), refusal->caption, refusal->text);
        QLineEdit* wrong = m_form.serverProblem(input.serverEntry).isEmpty() ? m_ipAddress : m_server;
        wrong->setFocus(Qt::OtherFocusReason);
        return;
    }
    bool written = false;
    UserMessage failure;
    // SaveData returns the values as stored, which may differ from the input. They are put back
    // under m_loading, so the form does not count as changed.
    const SettingsForm::Values shown = m_form.SaveData(input, &written, &failure);
    m_loading = true;
    m_ipAddress->setText(shown.ipAddress);
    m_server->setText(shown.serverEntry);
    m_lockTimeout->setValue(shown.lockTimeout);
    m_loading = false;
    // After a failed write m_changed stays true, so leaving the view asks again.
    if (!written) {
        showBox(this, boxIcon(failure.icon), failure.caption, failure.text);
        return;
    }
    m_changed = false;

    if (m_context.settings().dataPathValid) {
        if (m_firstRun) {
            // After a first run the program ends instead of the view closing.
            offerInstallation();
            emit saved(true);
            m_host.closeApplication();
            return;
        }
        // A first run starts the program again anyway; here the windows stay as they are.
        if (const QString note = m_form.languageNote(m_languageAtStart); !note.isEmpty())
            showBox(this, QMessageBox::Information, m_context.LoadText(1001), note);
        // The open views read the databases they started with.
        if (m_form.serverChanged())
            showBox(this, QMessageBox::Information, m_context.LoadText(1001), m_context.LoadText(3841));
        emit saved(false);
        finish();
    } else if (fromExit) {
        // Leaving by exit with an invalid data path still closes the view, and reports m_firstRun
        // through saved.
        emit saved(m_firstRun);
        finish();
    } else {
        // A plain save with an invalid path keeps the view open, with the cursor in the data path.
        m_dataPath->setFocus(Qt::OtherFocusReason);
    }
}

void SettingsView::offerInstallation()
{
    // An installation is offered only into an empty data folder.
    if (!m_form.dataFolderIsEmpty())
        return;
    const QString folder = QDir::toNativeSeparators(m_form.dataFolder());
    if (showBox(this, QMessageBox::Question, m_context.LoadText(1001), m_context.messages()(3601, {folder}),
                QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait cursor covers createInstallation, whose messages go to the context's sink.
    const Installation::Result result = m_form.createInstallation(m_context.messageSink());
    QApplication::restoreOverrideCursor();
    if (!result.ok)
        showBox(this, QMessageBox::Critical, m_context.LoadText(1002),
                m_context.messages()(3602, {result.error}));
}

void SettingsView::onExit()
{
    if (!m_changed) {
        finish();
        return;
    }
    // Yes saves through save(true), which closes the view even with an invalid data path; No drops
    // the edits.
    if (showBox(this, QMessageBox::Warning, m_context.LoadText(1001), m_context.LoadText(1004),
                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        save(true);
    else
        finish();
}

void SettingsView::onSearch()
{
    // A cancelled dialog keeps the path that was there.
    const QString folder = m_chooseFolder(this, m_context.LoadText(1501), m_dataPath->text());
    if (!folder.isEmpty())
        m_dataPath->setText(QDir::toNativeSeparators(folder));
    m_dataPath->setFocus(Qt::OtherFocusReason);
}

void SettingsView::finish()
{
    // The menus are released before closeView, which deletes this view later.
    m_host.SetTopForm(0);
    m_host.closeView(this);
}

} // namespace ruvo
