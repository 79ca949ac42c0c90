#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>
#include <functional>

namespace ruvo {

// The console's grid menu: which entries each table offers, what a chosen
// entry's code means, and the report each table prints.
namespace ConsoleMenu {

// The codes the grid menu's entries set.
enum Code
{
    Cancel = 0,
    Change = 1,
    New = 2,
    Copy = 3,
    Print = 4,
    Export = 5,
    Delete = 6,
    Import = 7
};

// The windows an entry opens that the editor may not have. An entry whose
// window is missing is neither shown nor run, so that no entry does nothing.
enum class View
{
    Report = 0x1, // the HTML report view of a printed list or an Office file
};
Q_DECLARE_FLAGS(Views, View)
inline constexpr Views AllViews{View::Report};

// The entries whose visibility depends on the table, in menu order. "Change"
// and "Cancel" are always shown.
const QStringList& tableEntries();
// The entries table shows besides "Change" and "Cancel", given the windows
// present.
QStringList entriesFor(const QString& table, Views present);
bool offers(const QString& table, Code code, Views present);
// The windows the table's entry needs.
Views needs(const QString& table, Code code);

// The text an HTML report is started with for the table's list, or "" for
// a table without one.
QString reportRequest(const QString& table, const std::function<QString(int)>& textOf);
// The article list as an Office file.
QString officeExportRequest(const std::function<QString(int)>& textOf);

} // namespace ConsoleMenu

} // namespace ruvo

Q_DECLARE_OPERATORS_FOR_FLAGS(ruvo::ConsoleMenu::Views)
