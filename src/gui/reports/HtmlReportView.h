#pragma once

#include "reports/ReportFilters.h"
#include "reports/ReportRequest.h"
#include "reports/ReportRun.h"

#include <QWidget>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolBar;

namespace ruvo {

class AppContext;
class ViewHost;

// The list reports and the article file ("frmHTMLReport"): the range and
// order the console's request offers, then the report shown in the web
// browser, printed, written as a spreadsheet file or as a PDF. The engine's
// ReportRun writes every file; this asks and hands the file on.
class HtmlReportView : public QWidget
{
    Q_OBJECT

public:
    // What the view does with a file once it is written.
    enum class Handoff
    {
        Browser,  // the HTML report, in the desktop's web browser
        Print,    // the HTML report, through the print preview
        Document, // a spreadsheet or article file, in its program
        Pdf,      // the PDF, shown in the desktop's viewer
    };
    using Opener = std::function<void(const QString& path, Handoff handoff)>;

    HtmlReportView(AppContext& context, ViewHost& host, const QString& request, QWidget* parent = nullptr);

    // Replaces what happens with a written file, for tests.
    void setOpener(Opener opener) { m_open = std::move(opener); }
    void setHelp(std::function<void(const QString&)> help) { m_help = std::move(help); }

    QToolBar* toolBar() const { return m_toolBar; }
    QLineEdit* fromField() const { return m_from; }
    QLineEdit* toField() const { return m_to; }
    QComboBox* sortChoice() const { return m_sort; }
    const ReportResult& lastResult() const { return m_last; }

    // Writes the report in format and hands it on; false when it failed.
    bool runReport(ReportFormat format, Handoff handoff);

Q_SIGNALS:
    void closed();

private:
    QString text(int number) const;
    QAction* addButton(const char* key, const char* iconKey, const QString& caption, int tip);
    void buildFields(QWidget* area);
    void openFile(const QString& path, Handoff handoff);
    void printHtml(const QString& path);
    void close();

    AppContext& m_context;
    ViewHost& m_host;
    ReportRequest m_request;
    std::optional<ReportFilters> m_filters;
    QToolBar* m_toolBar = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QComboBox* m_sort = nullptr;
    QProgressBar* m_progress = nullptr;
    ReportResult m_last;
    Opener m_open;
    std::function<void(const QString&)> m_help;
};

} // namespace ruvo
