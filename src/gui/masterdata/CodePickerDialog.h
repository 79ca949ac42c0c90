#pragma once

#include "masterdata/CodeList.h"

#include <QDialog>
#include <QSqlDatabase>
#include <functional>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ruvo {

// "frmSart": the ingredient codes to pick from, with a search that goes on
// from the row chosen; a double click hands the code on.
class CodePickerDialog : public QDialog
{
    Q_OBJECT

public:
    CodePickerDialog(const std::function<QString(int)>& textOf, const QSqlDatabase& master,
                     QWidget* parent = nullptr);

    void setSearchText(const QString& text);
    QTreeWidget* list() const { return m_list; }
    QLineEdit* searchBox() const { return m_search; }
    QPushButton* searchButton() const { return m_searchButton; }

    // Finds the next row holding the search text; the first row when none does.
    void findNext();

Q_SIGNALS:
    void picked(const QString& code, const QString& text);

private:
    void onDoubleClicked(QTreeWidgetItem* item);

    std::function<QString(int)> m_textOf;
    CodeList m_codes;
    QTreeWidget* m_list;
    QLineEdit* m_search;
    QPushButton* m_searchButton;
};

} // namespace ruvo
