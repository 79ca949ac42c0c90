/*
 * A group box in the resource editor that lets the user pick a language entry and start an action,
 * then shows the target path and the progress. It is hidden when created. open() resets it and
 * centres it over its parent. The action button or a double-click emits exportRequested with
 * chosenLanguage(), and the caller reports back through showPath and showProgress while it works.
 * Cancel only hides the frame.
 */
#include "ExportLanguageFrame.h"

#include "frame/StringsTable.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace ruvo {

// textOf is only called here, during construction, to fetch the texts by number.
ExportLanguageFrame::ExportLanguageFrame(const TextOf& textOf, QWidget* parent)
    : QGroupBox(textOf(3933), parent), m_languages(new QListWidget(this)), m_path(new QLabel(this)),
      m_progress(new QProgressBar(this)), m_cancel(new QPushButton(textOf(3934), this)),
      m_export(new QPushButton(textOf(3935), this))
{
    setObjectName(QStringLiteral("fraExport"));
    setAccessibleName(title());
    // Fills its own background so that the frame hides what lies beneath it in the parent.
    setAutoFillBackground(true);
    m_languages->setObjectName(QStringLiteral("lstLanguage"));
    m_languages->setAccessibleName(title());
    // Each entry is its index, a loaded text and the index plus one; for i = 2 that is "2", the
    // text, then "3".
    for (int i = 0; i < StringsTable::Languages; ++i)
        m_languages->addItem(QString::number(i) + textOf(3936) + QString::number(i + 1));
    m_path->setObjectName(QStringLiteral("lblPath"));
    m_path->setAccessibleName(QStringLiteral("Path"));
    m_path->setWordWrap(true);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setAccessibleName(QStringLiteral("Progress"));
    m_progress->setValue(0);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setAccessibleName(m_cancel->text());
    m_export->setObjectName(QStringLiteral("cmdExport"));
    m_export->setAccessibleName(m_export->text());
    m_export->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_export);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_languages, 1);
    layout->addWidget(m_path);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);

    // Cancel hides the frame and emits nothing.
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_export, &QPushButton::clicked, this, [this] { Q_EMIT exportRequested(chosenLanguage()); });
    connect(m_languages, &QListWidget::itemDoubleClicked, this,
            [this] { Q_EMIT exportRequested(chosenLanguage()); });
    hide();
}

void ExportLanguageFrame::open(const QString& action)
{
    m_export->setText(action);
    m_export->setAccessibleName(action);
    // Each open resets the chosen entry, the path and the progress, so nothing from the last run
    // shows.
    m_languages->setCurrentRow(0);
    m_path->clear();
    m_progress->setValue(0);
    // The frame is at least 320 by 320 pixels, and larger if its contents need more.
    resize(sizeHint().expandedTo(QSize(320, 320)));
    centre();
    show();
    raise();
    m_languages->setFocus();
}

void ExportLanguageFrame::centre()
{
    // Centres in the parent's coordinates: a 320x320 frame in an 800x600 parent goes to (240,
    // 140). Without a parent it stays where it is.
    if (const QWidget* area = parentWidget())
        move((area->width() - width()) / 2, (area->height() - height()) / 2);
}

int ExportLanguageFrame::chosenLanguage() const
{
    const QListWidgetItem* item = m_languages->currentItem();
    const QString text = item ? item->text() : QString();
    // When the loaded text starts with a blank, the part before the first blank is the index, so
    // the entry for 2 gives 3. With no current item the empty text converts to 0, giving 1.
    return text.section(u' ', 0, 0).toInt() + 1;
}

void ExportLanguageFrame::showPath(const QString& path)
{
    m_path->setText(QDir::toNativeSeparators(path));
    m_path->setAccessibleName(m_path->text());
}

void ExportLanguageFrame::showProgress(int done, int total)
{
    // A total of zero or less becomes 1, so the bar never gets the empty range that Qt shows as a
    // busy indicator.
    m_progress->setMaximum(std::max(total, 1));
    m_progress->setValue(done);
}

} // namespace ruvo
