/*
 * Shows a modal dialog of system information entries as caption and value rows, with a button that
 * copies them all to the clipboard. The entries are fetched once, in the constructor. m_text is
 * built from that same list, so the copied text matches the rows on screen.
 */
#include "SystemInfoDialog.h"

#include "frame/AppContext.h"
#include "frame/SystemInfo.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ruvo {

SystemInfoDialog::SystemInfoDialog(AppContext& context, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSysInfo"));
    setWindowTitle(context.LoadText(3660));
    setAccessibleName(windowTitle());
    setModal(true);

    // The lambda lets SystemInfo load its localised texts through the context, which it captures
    // by reference.
    const auto entries =
        SystemInfo::entries(context.settings(), [&context](int n) { return context.LoadText(n); });
    m_text = SystemInfo::asText(entries);

    auto* form = new QFormLayout;
    for (const SystemInfoEntry& entry : entries) {
        auto* value = new QLabel(entry.value);
        // Each row's labels are named after the entry key, for example "value_" plus the key, so a
        // row can be found by name.
        value->setObjectName(QStringLiteral("value_") + entry.key);
        // A screen reader reads the value; its caption, the buddy before it, says what it is.
        value->setAccessibleName(entry.value);
        value->setAccessibleDescription(entry.label);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setWordWrap(true);
        // The buddy link ties the caption to its value for keyboard and screen-reader use.
        auto* caption = new QLabel(entry.label + u':');
        caption->setObjectName(QStringLiteral("label_") + entry.key);
        caption->setBuddy(value);
        form->addRow(caption, value);
    }

    auto* buttons = new QDialogButtonBox;
    auto* copy = buttons->addButton(context.LoadText(3661), QDialogButtonBox::ActionRole);
    copy->setObjectName(QStringLiteral("cmdCopy"));
    // The ampersand is a mnemonic marker; it is stripped so that a screen reader does not read it
    // out.
    copy->setAccessibleName(copy->text().remove(u'&'));
    auto* close = buttons->addButton(context.LoadText(3662), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setAccessibleName(close->text().remove(u'&'));
    // Close is the default button, so pressing Enter closes the dialog instead of copying.
    close->setDefault(true);
    // Copying reads m_text when the button is clicked and leaves the dialog open.
    connect(copy, &QPushButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(m_text); });
    // Close has the reject role, so both it and Escape end in reject().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(480);
}

} // namespace ruvo
