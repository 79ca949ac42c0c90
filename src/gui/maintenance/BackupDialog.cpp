/*
 * Runs a database backup into a folder shortly after the modal dialog opens, and names each file
 * as it is copied. The constructor only builds the label and a disabled Close button, then
 * schedules runBackup. runBackup checks whether file work is refused and calls DatabaseBackup::run
 * with a per-file callback. On success it accepts the dialog at once; otherwise it rewrites the
 * label as a red per-file report and enables Close. The outcome stays in m_result for the caller.
 */
#include "BackupDialog.h"

#include "frame/AppContext.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ruvo {

namespace {

// Text numbers for LoadText: the copied and not-copied texts take the file name as %1, the second
// one also the error as %2. The folder text takes the folder error.
constexpr int CopiedText = 3891;
constexpr int NotCopiedText = 3892;
constexpr int FolderText = 3893;
constexpr int IncompleteText = 3897;
constexpr int CloseText = 3758;

} // namespace

BackupDialog::BackupDialog(AppContext& context, const QString& folder, int caption, QWidget* parent)
    : QDialog(parent), m_context(context), m_folder(folder), m_list(new QLabel(this)),
      m_close(new QPushButton(context.LoadText(CloseText), this))
{
    setObjectName(QStringLiteral("frmBackup"));
    // caption is a text number; its mnemonic ampersand and surrounding blanks are dropped for the
    // title.
    setWindowTitle(context.LoadText(caption).remove(u'&').trimmed());
    setAccessibleName(windowTitle());
    setModal(true);
    m_list->setObjectName(QStringLiteral("lblFiles"));
    m_list->setAccessibleName(windowTitle());
    // About 60 average characters wide, so typical paths fit on one line before wrapping.
    m_list->setMinimumWidth(fontMetrics().averageCharWidth() * 60);
    m_list->setWordWrap(true);
    m_list->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_list->setText(QDir::toNativeSeparators(folder));
    m_close->setObjectName(QStringLiteral("cmdClose"));
    m_close->setAccessibleName(m_close->text().remove(u'&'));
    // Close stays disabled during the copy and is enabled only when there is something left for
    // the user to read.
    m_close->setEnabled(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(m_close, 0, Qt::AlignRight);
    // The window is on screen before the copies start.
    QTimer::singleShot(100, this, &BackupDialog::runBackup);
}

void BackupDialog::runBackup()
{
    QStringList lines{QDir::toNativeSeparators(m_folder)};
    // A non-empty refusal means nothing is copied. The refusal replaces the folder line, and the
    // user has to close the window.
    if (const QString refusal = m_context.databases().fileWorkRefusal(m_context.messages()); !refusal.isEmpty()) {
        m_list->setText(refusal);
        m_list->setStyleSheet(QStringLiteral("color: #b00000"));
        m_close->setEnabled(true);
        m_close->setFocus();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The copy runs on the GUI thread, so no events are processed until run returns. repaint()
    // draws each new line at once, where update() would only schedule a paint.
    m_result = DatabaseBackup::run(m_context.databases(), m_folder, [this, &lines](const QString& file) {
        lines << file;
        m_list->setText(lines.join(u'\n'));
        m_list->repaint();
    });
    QApplication::restoreOverrideCursor();
    // When every copy is good the dialog closes at once.
    if (m_result.ok()) {
        accept();
        return;
    }
    // The report is rebuilt from the result, not from the progress lines. For two files where the
    // second failed it reads: folder, copied text for the first, not-copied text with the error
    // for the second, a blank line, then the closing note.
    lines = {QDir::toNativeSeparators(m_folder)};
    if (!m_result.error.isEmpty())
        lines << m_context.LoadText(FolderText).arg(m_result.error);
    for (const DatabaseBackup::Copied& file : std::as_const(m_result.files)) {
        const QString name = QFileInfo(file.target).fileName();
        lines << (file.ok() ? m_context.LoadText(CopiedText).arg(name)
                            : m_context.LoadText(NotCopiedText).arg(name, file.error));
    }
    lines << QString() << m_context.LoadText(IncompleteText);
    m_list->setText(lines.join(u'\n'));
    m_list->setStyleSheet(QStringLiteral("color: #b00000"));
    m_close->setEnabled(true);
    m_close->setFocus();
}

} // namespace ruvo
