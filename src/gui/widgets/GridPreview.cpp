#include "GridPreview.h"

#include "masterdata/LazyTableModel.h"

#include <QAbstractItemModel>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace ruvo {

namespace {

// Reads a parent's rows to the end; a model that stops giving rows ends it.
void fetchAll(QAbstractItemModel* model, const QModelIndex& parent)
{
    int before = -1;
    while (model->canFetchMore(parent) && model->rowCount(parent) != before) {
        before = model->rowCount(parent);
        model->fetchMore(parent);
    }
}

QStringList cellsOf(const QAbstractItemModel* model, int row, const QModelIndex& parent)
{
    QStringList cells;
    for (int column = 0; column < model->columnCount(parent); ++column)
        cells << model->index(row, column, parent).data().toString();
    return cells;
}

void collectRows(QAbstractItemModel* model, const QModelIndex& parent, QList<GridPreview::Line>& lines)
{
    fetchAll(model, parent);
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        const bool group = model->hasChildren(index);
        lines << GridPreview::Line{cellsOf(model, row, parent), group};
        if (group)
            collectRows(model, index, lines);
    }
}

} // namespace

GridPreview::GridPreview(QAbstractItemModel* model, const QString& header, const TextOf& textOf,
                         QWidget* parent)
    : QDialog(parent), m_textOf(textOf), m_header(header), m_captions(captions(model)),
      m_lines(collect(model)), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(textOf(3755));
    setAccessibleName(windowTitle());
    const double margin = MarginTwips / 1440.0 * 25.4;
    m_printer->setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
    m_printer->setDocName(header.trimmed());

    m_preview = new QPrintPreviewWidget(m_printer.get(), this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setAccessibleName(windowTitle());
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &GridPreview::paintRequested);

    auto* buttons = new QHBoxLayout;
    const auto addButton = [&](const char* name, int text, void (GridPreview::*slot)()) {
        auto* button = new QPushButton(textOf(text), this);
        button->setObjectName(QLatin1String(name));
        button->setAccessibleName(button->text().remove(u'&'));
        connect(button, &QPushButton::clicked, this, slot);
        buttons->addWidget(button);
        return button;
    };
    addButton("cmdSetup", 3756, &GridPreview::pageSetup);
    addButton("cmdPrint", 3757, &GridPreview::print);
    addButton("cmdPdf", 3759, &GridPreview::askPdf);
    buttons->addStretch();
    addButton("cmdClose", 3758, &GridPreview::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_preview, 1);
}

GridPreview::~GridPreview() = default;

QList<GridPreview::Line> GridPreview::collect(QAbstractItemModel* model)
{
    QList<Line> lines;
    if (!model)
        return lines;
    // A flat grid reads its pages as they are scrolled to; a printout needs all.
    if (auto* table = qobject_cast<LazyTableModel*>(model); table && table->rowCount() > 0)
        table->loadRows(0, table->rowCount() - 1);
    collectRows(model, {}, lines);
    return lines;
}

QStringList GridPreview::captions(const QAbstractItemModel* model)
{
    QStringList list;
    if (!model)
        return list;
    for (int column = 0; column < model->columnCount(); ++column)
        list << model->headerData(column, Qt::Horizontal).toString();
    return list;
}

int GridPreview::paintPages(QPainter& painter, const QRect& pageRect, const QString& header,
                            const QStringList& captions, const QList<Line>& lines,
                            const std::function<void()>& newPage)
{
    const int columns = std::max<int>(1, int(captions.size()));
    QFont headerFont = painter.font();
    headerFont.setBold(true);
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.4);
    const QFont bodyFont = painter.font();
    QFont boldFont = bodyFont;
    boldFont.setBold(true);

    const int lineHeight = QFontMetrics(bodyFont, painter.device()).height() * 5 / 4;
    const int headerHeight = QFontMetrics(headerFont, painter.device()).height() * 3 / 2;
    const int columnWidth = pageRect.width() / columns;
    const auto cellRect = [&](int column, int y) {
        return QRect(pageRect.left() + column * columnWidth, y, columnWidth - lineHeight / 4, lineHeight);
    };

    int pages = 0;
    int y = 0;
    const auto startPage = [&] {
        if (pages > 0 && newPage)
            newPage();
        ++pages;
        y = pageRect.top();
        painter.setFont(headerFont);
        painter.drawText(QRect(pageRect.left(), y, pageRect.width(), headerHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, header);
        y += headerHeight;
        painter.setFont(boldFont);
        for (int c = 0; c < captions.size(); ++c)
            painter.drawText(cellRect(c, y), Qt::AlignLeft | Qt::AlignVCenter, captions[c]);
        y += lineHeight;
        painter.drawLine(pageRect.left(), y - 1, pageRect.right(), y - 1);
        painter.setFont(bodyFont);
    };

    startPage();
    for (const Line& line : lines) {
        if (y + lineHeight > pageRect.bottom())
            startPage();
        if (line.groupHeader) {
            painter.setFont(boldFont);
            painter.drawText(QRect(pageRect.left(), y, pageRect.width(), lineHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, line.cells.value(0));
            painter.setFont(bodyFont);
        } else {
            for (int c = 0; c < line.cells.size() && c < columns; ++c)
                painter.drawText(cellRect(c, y), Qt::AlignLeft | Qt::AlignVCenter, line.cells[c]);
        }
        y += lineHeight;
    }
    return pages;
}

void GridPreview::paintRequested(QPrinter* printer)
{
    QPainter painter(printer);
    if (!painter.isActive())
        return;
    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    paintPages(painter, QRect(QPoint(0, 0), page.size()), m_header, m_captions, m_lines,
               [printer] { printer->newPage(); });
}

void GridPreview::pageSetup()
{
    QPageSetupDialog dialog(m_printer.get(), this);
    if (dialog.exec() == QDialog::Accepted)
        m_preview->updatePreview();
}

void GridPreview::print()
{
    QPrintDialog dialog(m_printer.get(), this);
    if (dialog.exec() == QDialog::Accepted)
        paintRequested(m_printer.get());
}

bool GridPreview::savePdf(const QString& fileName)
{
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(fileName);
    pdf.setPageLayout(m_printer->pageLayout());
    pdf.setDocName(m_printer->docName());
    paintRequested(&pdf);
    return QFileInfo::exists(fileName);
}

void GridPreview::askPdf()
{
    const QString fileName =
        QFileDialog::getSaveFileName(this, m_textOf(3759).remove(u'&'), {}, m_textOf(3760));
    if (!fileName.isEmpty())
        savePdf(fileName);
}

} // namespace ruvo
