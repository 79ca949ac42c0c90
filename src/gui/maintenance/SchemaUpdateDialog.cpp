/*
 * Runs the master database's layout update in a modal window. It shows one line per reported step
 * and a progress bar over schema versions. The constructor only lays out the window and schedules
 * runUpdate. runUpdate calls MasterUpgrade::run, whose callback adds each line and moves the bar
 * to the stored version. On success the dialog accepts itself; on failure the text turns red and
 * Close, which rejects, becomes the way out.
 */
#include "SchemaUpdateDialog.h"

#include "frame/AppContext.h"
#include "store/SchemaVersion.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ruvo {

namespace {

constexpr int CaptionText = 1238;
constexpr int CloseText = 3758;

} // namespace

SchemaUpdateDialog::SchemaUpdateDialog(AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_lines(new QLabel(this)), m_progress(new QProgressBar(this)),
      m_close(new QPushButton(context.LoadText(CloseText), this))
{
    setObjectName(QStringLiteral("frmAUpdate"));
    setWindowTitle(context.LoadText(CaptionText));
    setAccessibleName(windowTitle());
    setModal(true);
    m_lines->setObjectName(QStringLiteral("lblStatus"));
    m_lines->setAccessibleName(windowTitle());
    m_lines->setMinimumWidth(fontMetrics().averageCharWidth() * 70);
    m_lines->setWordWrap(true);
    m_lines->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_progress->setObjectName(QStringLiteral("prgSteps"));
    m_progress->setAccessibleName(windowTitle());
    // The bar counts schema versions from 0 to SchemaVersion::Current.
    m_progress->setRange(0, SchemaVersion::Current);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    m_close->setAccessibleName(m_close->text().remove(u'&'));
    // Close stays disabled while the update runs; runUpdate enables it only after a failure.
    m_close->setEnabled(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lines);
    layout->addWidget(m_progress);
    layout->addWidget(m_close, 0, Qt::AlignRight);
    // A database without its version table is as old as they come.
    if (MasterUpgrade::storedVersion(context.databases()) == 0)
        addLine(QStringLiteral("Update DB2"));
    // Painted before the work starts.
    QTimer::singleShot(100, this, &SchemaUpdateDialog::runUpdate);
}

void SchemaUpdateDialog::addLine(const QString& line)
{
    m_shown << line;
    m_lines->setText(m_shown.join(u'\n'));
    // The window grows with its lines: the last one says how it ended.
    adjustSize();
    // Repaints at once, because the update runs inside runUpdate without returning to the event
    // loop.
    m_lines->repaint();
}

void SchemaUpdateDialog::runUpdate()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The bar starts at the version already stored, so steps finished in an earlier run show as
    // done.
    m_progress->setValue(MasterUpgrade::storedVersion(m_context.databases()));
    m_result = MasterUpgrade::run(m_context.databases(), m_context.home(), m_context.messages(),
                                  [this](const QString& line) {
                                      addLine(line);
                                      const int version = MasterUpgrade::storedVersion(m_context.databases());
                                      // Clamped so that a stored version outside 0 to Current
                                      // cannot move the bar past either end.
                                      m_progress->setValue(qBound(0, version, SchemaVersion::Current));
                                      m_progress->repaint();
                                  });
    QApplication::restoreOverrideCursor();
    if (m_result.ok()) {
        accept();
        return;
    }
    m_lines->setStyleSheet(QStringLiteral("color: #b00000"));
    m_close->setEnabled(true);
    m_close->setFocus();
}

} // namespace ruvo
