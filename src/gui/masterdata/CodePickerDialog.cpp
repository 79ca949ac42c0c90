/*
 * Lists the codes CodeList loads from the master database in two sortable columns, and lets the
 * user search them or pick one. findNext collects the rows in their displayed order and leaves the
 * matching to CodeList::findNext, starting from the current row. A double click emits picked with
 * the code and its text, then accepts the dialog.
 */
#include "CodePickerDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ruvo {

CodePickerDialog::CodePickerDialog(const std::function<QString(int)>& textOf, const QSqlDatabase& master,
                                   QWidget* parent)
    : QDialog(parent), m_textOf(textOf), m_list(new QTreeWidget(this)), m_search(new QLineEdit(this)),
      m_searchButton(new QPushButton(textOf(1051), this))
{
    setObjectName(QStringLiteral("frmSart"));
    setWindowTitle(textOf(4526));
    setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);

    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setAccessibleName(windowTitle());
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setHeaderLabels({textOf(4525), textOf(1563)});
    // Clicking a header sorts by it, a second click the other way round.
    m_list->setSortingEnabled(true);
    // Sorting is turned on before the rows are added, so they are inserted in ascending order of
    // the first column.
    m_list->sortByColumn(0, Qt::AscendingOrder);
    m_codes.load(master);
    for (const CodeList::Entry& entry : m_codes.entries())
        new QTreeWidgetItem(m_list, {entry.code, entry.text});
    m_list->header()->resizeSection(0, 90);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &CodePickerDialog::onDoubleClicked);
    layout->addWidget(m_list, 1);

    auto* searchRow = new QHBoxLayout;
    m_search->setObjectName(QStringLiteral("Text1"));
    m_search->setAccessibleName(textOf(1051));
    m_searchButton->setObjectName(QStringLiteral("Command1"));
    m_searchButton->setAccessibleName(m_searchButton->text());
    // As the default button, it runs findNext when Enter is pressed in the search box, as F3 does.
    m_searchButton->setDefault(true);
    connect(m_searchButton, &QPushButton::clicked, this, &CodePickerDialog::findNext);
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(f3, &QShortcut::activated, this, &CodePickerDialog::findNext);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_searchButton);
    layout->addLayout(searchRow);
    resize(520, 460);
}

// Only fills the box; nothing is searched until findNext runs.
void CodePickerDialog::setSearchText(const QString& text)
{
    m_search->setText(text);
}

void CodePickerDialog::findNext()
{
    const QString wanted = m_search->text().trimmed();
    // A blank search text or an empty list leaves the selection unchanged.
    if (wanted.isEmpty() || m_list->topLevelItemCount() == 0)
        return;
    // The search follows the rows as they are sorted now.
    QList<CodeList::Entry> shown;
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = m_list->topLevelItem(row);
        shown << CodeList::Entry{item->text(0), item->text(1)};
    }
    QTreeWidgetItem* current = m_list->currentItem();
    // -1 when no row is current.
    const int from = current ? m_list->indexOfTopLevelItem(current) : -1;
    const int found = CodeList::findNext(shown, from, wanted);
    // A negative result selects the first row.
    QTreeWidgetItem* item = m_list->topLevelItem(found >= 0 ? found : 0);
    m_list->setCurrentItem(item);
    m_list->scrollToItem(item);
    // After the first search the button's text changes to text 1052 and keeps it.
    m_searchButton->setText(m_textOf(1052));
}

void CodePickerDialog::onDoubleClicked(QTreeWidgetItem* item)
{
    if (!item)
        return;
    Q_EMIT picked(item->text(0), item->text(1));
    accept();
}

} // namespace ruvo
