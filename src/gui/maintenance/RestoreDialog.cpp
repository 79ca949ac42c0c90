/*
 * Lists the backups found in the home folder, one row each, and returns the folder of the backup
 * the user confirms. Each row shows a name, a time, a size and a check result. Each row stores its
 * folder, and whether its check found no problems, in item data roles. updateButton enables
 * Restore only on such a sound row. confirm asks once more before storing the folder and
 * accepting.
 */
#include "RestoreDialog.h"

#include "frame/AppContext.h"
#include "maintenance/DatabaseBackup.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ruvo {

namespace {

// Both roles are stored on column 0 of each row.
constexpr int FolderRole = Qt::UserRole + 1;
constexpr int SoundRole = Qt::UserRole + 2;

} // namespace

RestoreDialog::RestoreDialog(AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_backups(new QTreeWidget(this)),
      m_restore(new QPushButton(context.LoadText(3910), this))
{
    setObjectName(QStringLiteral("frmRestore"));
    // The "..." is removed from the loaded text before it is used as the title.
    setWindowTitle(context.LoadText(3909).remove(QStringLiteral("...")).trimmed());
    setAccessibleName(windowTitle());
    setModal(true);

    m_backups->setObjectName(QStringLiteral("lstBackups"));
    m_backups->setAccessibleName(windowTitle());
    m_backups->setRootIsDecorated(false);
    m_backups->setHeaderLabels({context.LoadText(3912), context.LoadText(3913), context.LoadText(3914),
                                context.LoadText(3915)});
    for (const DatabaseBackup::Listed& backup : DatabaseBackup::list(context.home())) {
        const bool sound = backup.problems.isEmpty();
        // Sizes are rounded up to whole KB: 1 byte shows 1 KB, 1024 bytes show 1 KB, and 1025
        // bytes show 2 KB.
        auto* item = new QTreeWidgetItem(
            m_backups, {backup.name, backup.made.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                        QStringLiteral("%1 KB").arg((backup.bytes + 1023) / 1024),
                        sound ? context.LoadText(3916) : backup.problems.join(QStringLiteral("; "))});
        item->setData(0, FolderRole, backup.folder);
        item->setData(0, SoundRole, sound);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        if (!sound)
            item->setForeground(3, QColor(0xb0, 0, 0));
    }
    // Only the first three columns are sized to their contents. The check column, which may hold a
    // long list of problems, is left as it is.
    for (int column = 0; column < 3; ++column)
        m_backups->resizeColumnToContents(column);
    m_backups->setMinimumWidth(fontMetrics().averageCharWidth() * 80);

    m_restore->setObjectName(QStringLiteral("cmdRestore"));
    m_restore->setAccessibleName(m_restore->text().remove(u'&'));
    auto* close = new QPushButton(context.LoadText(3758), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setAccessibleName(close->text().remove(u'&'));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_restore, &QPushButton::clicked, this, &RestoreDialog::confirm);
    connect(m_backups, &QTreeWidget::currentItemChanged, this, &RestoreDialog::updateButton);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_restore);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_backups);
    layout->addLayout(buttons);
    // The first row is made current before updateButton runs. With an empty list no row is
    // current, so Restore stays disabled.
    if (m_backups->topLevelItemCount() > 0)
        m_backups->setCurrentItem(m_backups->topLevelItem(0));
    updateButton();
}

void RestoreDialog::updateButton()
{
    const QTreeWidgetItem* item = m_backups->currentItem();
    m_restore->setEnabled(item && item->data(0, SoundRole).toBool());
}

void RestoreDialog::confirm()
{
    const QTreeWidgetItem* item = m_backups->currentItem();
    // Repeats the button's check on the row that is current when the button is clicked.
    if (!item || !item->data(0, SoundRole).toBool())
        return;
    QMessageBox box(QMessageBox::Question, windowTitle(), m_context.LoadText(3911).arg(item->text(0)),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("restoreQuestion"));
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes)
        return;
    // The folder is stored only after Yes, so a rejected dialog leaves chosenFolder empty.
    m_chosen = item->data(0, FolderRole).toString();
    accept();
}

} // namespace ruvo
