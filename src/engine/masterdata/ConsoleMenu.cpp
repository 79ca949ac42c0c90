/*
 * Decides which grid menu entries a table shows, from its TableDescriptor. entryDefs fixes the
 * names and their order. hasEntry says whether the table has an entry, needs which windows the
 * entry opens, and offers combines both with the windows present. It also builds the request texts
 * that start the HTML reports.
 */
#include "ConsoleMenu.h"

#include "TableDescriptor.h"

namespace ruvo::ConsoleMenu {

namespace {

struct EntryDef
{
    const char* name;
    Code code;
};

// The entries in the order of the menu; their names are the main window's.
constexpr EntryDef entryDefs[] = {
    {"mnugridnew", New},     {"mnukopieren", Copy},     {"mnugriddelete", Delete},
    {"mnugridprint", Print}, {"mnugridexport", Export}, {"mnugridimport", Import},
};

// Whether the table has the entry at all, whatever windows are present.
bool hasEntry(const TableDescriptor& table, Code code)
{
    // Change and Cancel are left to the final true, as every table has them.
    switch (code) {
    case New:
        return table.newRows;
    case Copy:
        return table.copy != TableDescriptor::Copy::None;
    case Delete:
        return table.remove != TableDescriptor::Delete::None;
    case Print:
        return !table.report.isEmpty();
    case Export:
        return table.exportAs != TableDescriptor::Export::None;
    case Import:
        return table.labelImport;
    case Change:
    case Cancel:
        break;
    }
    return true;
}

} // namespace

const QStringList& tableEntries()
{
    // The list is built once, on the first call, and the same reference is returned after that.
    static const QStringList names = [] {
        QStringList list;
        for (const EntryDef& def : entryDefs)
            list << QLatin1String(def.name);
        return list;
    }();
    return names;
}

QStringList entriesFor(const QString& table, Views present)
{
    QStringList names;
    for (const EntryDef& def : entryDefs) {
        if (offers(table, def.code, present))
            names << QLatin1String(def.name);
    }
    return names;
}

bool offers(const QString& table, Code code, Views present)
{
    // Offered only when every needed window is present. Example: Print needs Report; with no views
    // present, Report & ~0 is still Report, so Print is not offered.
    return hasEntry(TableDescriptor::of(table), code) && (needs(table, code) & ~present) == Views();
}

Views needs(const QString& table, Code code)
{
    // Printing a list and the articles' Office file are reports.
    const bool report =
        code == Print ||
        (code == Export && TableDescriptor::of(table).exportAs == TableDescriptor::Export::OfficeFile);
    return report ? Views(View::Report) : Views();
}

QString reportRequest(const QString& table, const std::function<QString(int)>& textOf)
{
    const TableDescriptor& descriptor = TableDescriptor::of(table);
    if (descriptor.report.isEmpty())
        return {};
    // The descriptor's report key, then ";;;", then the caption that textOf gives for reportTitle.
    return descriptor.report + QStringLiteral(";;;") + textOf(descriptor.reportTitle);
}

QString officeExportRequest(const std::function<QString(int)>& textOf)
{
    // The same fixed report key and text number for any table.
    return QStringLiteral("A001;;;") + textOf(1225);
}

} // namespace ruvo::ConsoleMenu
