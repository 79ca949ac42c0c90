#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QAbstractItemModel;
class QPainter;
class QPrinter;
class QPrintPreviewWidget;

namespace ruvo {

// The print preview of a grid ("frmPreview"): the rows as the grid shows
// them, groups and order included, under a page header, with page set-up,
// printing, saving as PDF and closing.
class GridPreview : public QDialog
{
    Q_OBJECT

public:
    using TextOf = std::function<QString(int)>;

    // One printed line: a group's header or a row's cells.
    struct Line
    {
        QStringList cells;
        bool groupHeader = false;
    };

    // Reads every row of model (a grid's table or grouping model) as shown.
    GridPreview(QAbstractItemModel* model, const QString& header, const TextOf& textOf,
                QWidget* parent = nullptr);
    ~GridPreview() override;

    // Every line of model in the order shown; rows not read yet are read now.
    static QList<Line> collect(QAbstractItemModel* model);
    static QStringList captions(const QAbstractItemModel* model);

    // Paints the lines page by page into pageRect under the header; newPage
    // starts the next page. Returns the number of pages.
    static int paintPages(QPainter& painter, const QRect& pageRect, const QString& header,
                          const QStringList& captions, const QList<Line>& lines,
                          const std::function<void()>& newPage);

    // The page margins: half an inch on every side.
    static constexpr int MarginTwips = 720;

    QPrinter* printer() const { return m_printer.get(); }
    QPrintPreviewWidget* previewWidget() const { return m_preview; }
    // Writes the pages to a PDF file.
    bool savePdf(const QString& fileName);

private:
    void paintRequested(QPrinter* printer);
    void pageSetup();
    void print();
    void askPdf();

    TextOf m_textOf;
    QString m_header;
    QStringList m_captions;
    QList<Line> m_lines;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget* m_preview;
};

} // namespace ruvo
