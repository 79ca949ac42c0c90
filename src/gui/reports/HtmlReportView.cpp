/*
 * Runs one list report, chosen by the request string given at construction, and hands the written
 * file on. The constructor parses the request, looks up its filters by key, and builds the
 * toolbar, a caption band, the filter fields and a hidden progress bar. When no filters exist for
 * the key, no fields are built and runReport does nothing. Each toolbar action calls runReport
 * with a format and a Handoff. runReport reads the fields, runs ReportService, keeps the result in
 * m_last and passes the path to m_open. By default m_open is openFile, which opens the file
 * through Launcher or, for Print, loads the HTML into a print preview.
 */
#include "HtmlReportView.h"

#include "ReportSetupDialog.h"
#include "base/Launcher.h"
#include "base/ProposedFile.h"
#include "frame/AppContext.h"
#include "gui/frame/ViewHost.h"
#include "gui/widgets/BandLabel.h"
#include "gui/widgets/FieldBehaviour.h"
#include "gui/widgets/Icons.h"
#include "gui/widgets/PrintPreview.h"
#include "gui/widgets/ToolButton.h"
#include "reports/ReportSettings.h"
#include "services/ReportService.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QProgressBar>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

namespace ruvo {

namespace {

// Text numbers passed to LoadText for the caption, the PDF button and message box titles.
constexpr int CaptionText = 1223;
constexpr int PdfText = 5106;
constexpr int ErrorTitle = 1002;

} // namespace

HtmlReportView::HtmlReportView(AppContext& context, ViewHost& host, const QString& request, QWidget* parent)
    : QWidget(parent), m_context(context), m_host(host), m_request(ReportRequest::parse(request)),
      m_filters(ReportFilters::forKey(m_request.key()))
{
    setObjectName(QStringLiteral("frmHTMLReport"));
    setProperty("helpTopic", QStringLiteral("reports"));
    // Default opener; setOpener replaces it.
    m_open = [this](const QString& path, Handoff handoff) { openFile(path, handoff); };
    // Every key is in the file from now on, so the page settings show what a report uses.
    QString writeError;
    // A write failure is only shown in the status line; the view is built anyway.
    ReportSettings::open(m_context.home(), &writeError);
    if (!writeError.isEmpty())
        m_host.ShowStatus(writeError);

    const QString caption = ReportService(m_context).caption(m_request);
    // The title is the caption text followed by the request's own caption; the accessible name is
    // the same with whitespace simplified.
    setWindowTitle(text(CaptionText) + caption);
    setAccessibleName(windowTitle().simplified());

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setAccessibleName(accessibleName());
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setMovable(false);
    outer->addWidget(m_toolBar);

    connect(addButton("exit", "back", text(1031), 0), &QAction::triggered, this, &HtmlReportView::close);
    const bool articleFile = m_filters && m_filters->isArticleFile();
    // articleFile is captured once at construction, so execute always takes the same path for this
    // view.
    connect(addButton("execute", "preview", text(2647), CaptionText), &QAction::triggered, this, [this, articleFile] {
        // The article file is a tab-separated file of its own, opened in its program.
        if (articleFile)
            runReport(ReportFormat::Tsv, Handoff::Document);
        else
            runReport(ReportFormat::Html, Handoff::Browser);
    });
    // Only execute and print get a tooltip; the other buttons pass 0.
    QAction* print = addButton("print", "print", text(2648), 2649);
    connect(print, &QAction::triggered, this, [this] { runReport(ReportFormat::Html, Handoff::Print); });
    QAction* csv = addButton("excel", "export", QStringLiteral("CSV-Export"), 0);
    connect(csv, &QAction::triggered, this, [this] { runReport(ReportFormat::Tsv, Handoff::Document); });
    QAction* pdf = addButton("pdf", "export", text(PdfText), 0);
    connect(pdf, &QAction::triggered, this, [this] { runReport(ReportFormat::Pdf, Handoff::Pdf); });
    connect(addButton("setup", "setup", text(1506), 0), &QAction::triggered, this, [this] {
        ReportSetupDialog dialog(m_context, this);
        dialog.exec();
    });
    connect(addButton("help", "help", text(1018), 0), &QAction::triggered, this, [this] {
        if (m_help)
            m_help(property("helpTopic").toString());
    });
    // Print shows when the filters offer HTML and the report is not the article file. CSV shows
    // when csvVisible is set and it is not the article file. PDF shows whenever the filters offer
    // PDF. Without filters all three stay hidden.
    print->setVisible(m_filters && ReportRun::offers(*m_filters, ReportFormat::Html) && !articleFile);
    csv->setVisible(m_filters && m_filters->csvVisible && !articleFile);
    pdf->setVisible(m_filters && ReportRun::offers(*m_filters, ReportFormat::Pdf));

    auto* band = new BandLabel(this);
    band->setObjectName(QStringLiteral("Band"));
    band->setText(caption);
    band->setAccessibleName(caption);
    outer->addWidget(band);

    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("filters"));
    buildFields(area);
    outer->addWidget(area);
    // The stretch keeps the fields at the top and pushes the progress bar to the bottom.
    outer->addStretch(1);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setAccessibleName(caption);
    m_progress->setVisible(false);
    outer->addWidget(m_progress);

    // Marks a top form as open; close sets it back to 0.
    m_host.SetTopForm(1);
}

QString HtmlReportView::text(int number) const
{
    return m_context.LoadText(number);
}

QAction* HtmlReportView::addButton(const char* key, const char* iconKey, const QString& caption, int tip)
{
    QAction* action = addToolButton(m_toolBar, key, icon(QLatin1String(iconKey)), caption.trimmed());
    // A tip of 0 leaves the action without a tooltip.
    if (tip)
        action->setToolTip(text(tip).trimmed());
    return action;
}

void HtmlReportView::buildFields(QWidget* area)
{
    // The layout is created before the filter check, so even without filters the area has its
    // margins and stays empty.
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setColumnStretch(4, 1);
    if (!m_filters)
        return;
    auto* behaviour = new FieldBehaviour(m_context.settings(), this);
    int row = 0;
    // The range is two digit-only line edits across columns 0 to 3 of the first row, preset with
    // the filter's defaults. Nine characters allow values up to 999999999.
    if (m_filters->hasRange) {
        const auto field = [&](const QString& caption, qint64 value, int column, const char* name) {
            auto* label = new QLabel(caption, area);
            auto* edit = new QLineEdit(QString::number(value), area);
            edit->setObjectName(QLatin1String(name));
            edit->setAccessibleName(caption);
            edit->setMaxLength(9);
            // Wide enough for about 14 average characters.
            edit->setMaximumWidth(fontMetrics().averageCharWidth() * 14);
            behaviour->attach(edit, {}, FieldBehaviour::KeyFilter::DigitsOnly);
            label->setBuddy(edit);
            grid->addWidget(label, row, column, Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(edit, row, column + 1);
            return edit;
        };
        m_from = field(text(m_filters->fromLabelText).trimmed(), m_filters->fromDefault, 0, "txtFrom");
        m_to = field(text(ReportFilters::ToLabelText).trimmed(), m_filters->toDefault, 2, "txtTo");
        ++row;
    }
    // The sort choice spans four columns on the next free row; each text number becomes one item,
    // in order.
    if (!m_filters->sortTexts.isEmpty()) {
        m_sort = new QComboBox(area);
        m_sort->setObjectName(QStringLiteral("cboSort"));
        for (int number : m_filters->sortTexts)
            m_sort->addItem(text(number).trimmed());
        m_sort->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // The combo box is named for screen readers after its first item.
        m_sort->setAccessibleName(m_sort->itemText(0));
        grid->addWidget(m_sort, row++, 0, 1, 4, Qt::AlignLeft);
    }
    if (m_filters->noteText) {
        // The note names the folder the article file really goes to.
        const QString office = QDir::toNativeSeparators(m_context.home() + QStringLiteral("/Office"));
        QString note = text(m_filters->noteText);
        // Everything from the "<LW>" marker onward is replaced by the native path of the Office
        // folder under home. For example, "Folder: <LW> more" becomes "Folder: " followed by that
        // path, and " more" is dropped. A note without the marker stays as it is.
        const qsizetype folder = note.indexOf(QStringLiteral("<LW>"));
        if (folder >= 0)
            note = note.left(folder) + office;
        auto* label = new QLabel(note, area);
        label->setObjectName(QStringLiteral("lblNote"));
        label->setStyleSheet(QStringLiteral("color: blue"));
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(label, row++, 0, 1, 5);
    }
}

bool HtmlReportView::runReport(ReportFormat format, Handoff handoff)
{
    if (!m_filters)
        return false;
    ReportOptions options;
    options.request = m_request;
    options.format = format;
    // A missing field falls back to the filter's default; text that is not a number gives 0 from
    // toLongLong.
    options.from = m_from ? m_from->text().toLongLong() : m_filters->fromDefault;
    options.to = m_to ? m_to->text().toLongLong() : m_filters->toDefault;
    // Sort is 1-based: the first item gives 1, and so does a report without a sort choice.
    options.sort = m_sort ? m_sort->currentIndex() + 1 : 1;

    ReportService service(m_context);
    QString error;
    // When the service cannot open, m_last holds only the error, so lastResult shows the failure;
    // the progress bar is never shown.
    if (!service.open(error)) {
        m_last = {};
        m_last.error = error;
        QMessageBox::warning(this, text(ErrorTitle), error);
        return false;
    }
    m_progress->setValue(0);
    m_progress->setVisible(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The callback clamps both numbers to int for QProgressBar; for example, a total of 3000000000
    // becomes 2147483647. It always returns true.
    m_last = service.run(options, [this](qint64 done, qint64 total) {
        m_progress->setMaximum(int(std::min<qint64>(total, INT_MAX)));
        m_progress->setValue(int(std::min<qint64>(done, INT_MAX)));
        // Painted at once, without running the event loop inside the report:
        // even a long list takes seconds, not minutes.
        m_progress->repaint();
        return true;
    });
    // The cursor and progress bar are reset before the result is checked, so failure and success
    // both leave the view idle.
    QApplication::restoreOverrideCursor();
    m_progress->setVisible(false);
    if (!m_last.ok()) {
        QMessageBox::warning(this, text(ErrorTitle), m_last.error);
        return false;
    }
    // Every notice from the run goes to the status line, in order, before the file is handed on.
    for (const QString& notice : std::as_const(m_last.notices))
        m_host.ShowStatus(notice);
    m_open(m_last.path, handoff);
    return true;
}

void HtmlReportView::openFile(const QString& path, Handoff handoff)
{
    switch (handoff) {
    // Browser and Pdf both open the path with the desktop's handler, Document also passes the
    // message sink, and Print stays inside the application.
    case Handoff::Browser:
    case Handoff::Pdf:
        Launcher::OpenTarget(path);
        break;
    case Handoff::Document:
        Launcher::OpenDocument(path, m_context.messageSink());
        break;
    case Handoff::Print:
        printHtml(path);
        break;
    }
}

void HtmlReportView::printHtml(const QString& path)
{
    QFile file(path);
    // An unreadable file ends printing without a message.
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The report is written in Latin-1, every other character as a reference.
    auto document = std::make_shared<QTextDocument>();
    // A shared pointer lets the print callback keep the document alive for as long as the preview
    // holds that callback.
    document->setHtml(QString::fromLatin1(file.readAll()));
    PrintPreview preview([document](QPrinter* printer) { document->print(printer); }, windowTitle().simplified(),
                         [this](int n) { return text(n); }, this);
    // The proposed PDF name is derived from the request key.
    preview.setProposedPdf(ProposedFile::path(m_context.home(), ProposedFile::Kind::ListPdf, m_request.key()));
    preview.exec();
}

void HtmlReportView::close()
{
    // Resets the top form, emits closed, then lets the host close this view.
    m_host.SetTopForm(0);
    Q_EMIT closed();
    m_host.closeView(this);
}

} // namespace ruvo
