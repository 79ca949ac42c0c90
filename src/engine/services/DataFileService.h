#pragma once

#include "maintenance/ExchangeFiles.h"
#include "maintenance/PrinterDataImport.h"

#include <QStringList>

namespace ruvo {

class AppContext;

// The data file jobs of the command-line tool and the import window: the
// databases they need opened and checked, the settings' code page and the
// user's language.
class DataFileService
{
public:
    explicit DataFileService(AppContext& context);

    // Opens the master and the system database; false with the reason.
    bool open(QString& error);

    // The entries of the import list: table name and the number of the text
    // that says what importing it does, in list order.
    struct ListEntry
    {
        QString table;
        int description = 0;
    };
    QList<ListEntry> importList(QString& error) const;

    FileImport importPrinterData(const QString& path, const QStringList& tables,
                                 const ProgressCallback& progress = {});
    QString summary(const TableImport& result) const;

    // The exchange file jobs on the databases that are open.
    ExchangeFiles exchangeFiles() const;

    ImportContext importContext() const;
    CodePage ansi() const;
    // The page of the records without address, when it is not the ANSI page.
    CodePage unaddressed() const;
    // The import reading records in the code pages this installation writes them in.
    PrinterDataImport printerDataImport() const;

private:
    AppContext& m_context;
};

} // namespace ruvo
