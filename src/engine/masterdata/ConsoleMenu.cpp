#include "ConsoleMenu.h"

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

struct TableEntries
{
    const char* table;
    QList<Code> codes;
};

const TableEntries tableDefs[] = {
    // Export writes the articles' file for office programs, which has no
    // other way in.
    {"D05", {New, Copy, Delete, Print, Export}},
    {"D30", {New, Copy, Print}},
    {"D31", {New, Copy, Print}},
    // Customers have no copy of their own: the entry would do nothing.
    {"D08", {New}},
    {"D20", {Delete}},
    {"D14", {Print, Copy, Export, Import}},
    {"D99", {Print}},
    {"D02", {Print}},
    {"FIL", {New}},
    // A new keyboard is made in the keyboard designer, which opens for it
    // from here only.
    {"D91", {New}},
};

struct NeedDef
{
    Code code;
    const char* table; // nullptr: every table
    View view;
};

// Printing a list and the articles' Office file are reports.
const NeedDef needDefs[] = {
    {Print, nullptr, View::Report},
    {Export, "D05", View::Report},
};

struct ReportDef
{
    const char* table;
    const char* report;
    int text;
};

const ReportDef reportDefs[] = {
    {"D05", "S001", 2650}, {"D14", "S003", 2644}, {"D99", "S002", 2645},
    {"D30", "S004", 2661}, {"D31", "S005", 2662}, {"D02", "S006", 2663},
};

QList<Code> codesFor(const QString& table)
{
    for (const TableEntries& def : tableDefs) {
        if (table == QLatin1String(def.table))
            return def.codes;
    }
    return {};
}

} // namespace

const QStringList& tableEntries()
{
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
    if (code == Change || code == Cancel)
        return true;
    return codesFor(table).contains(code) && (needs(table, code) & ~present) == Views();
}

Views needs(const QString& table, Code code)
{
    Views views;
    for (const NeedDef& def : needDefs) {
        if (def.code == code && (!def.table || table == QLatin1String(def.table)))
            views |= def.view;
    }
    return views;
}

QString reportRequest(const QString& table, const std::function<QString(int)>& textOf)
{
    for (const ReportDef& def : reportDefs) {
        if (table == QLatin1String(def.table))
            return QLatin1String(def.report) + QStringLiteral(";;;") + textOf(def.text);
    }
    return {};
}

QString officeExportRequest(const std::function<QString(int)>& textOf)
{
    return QStringLiteral("A001;;;") + textOf(1225);
}

} // namespace ruvo::ConsoleMenu
