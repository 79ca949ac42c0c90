/*
 * Shows one resolved article text line read-only, with each span listed in line.codes drawn in
 * blue and every other stretch of the text drawn in red, above a wrapped explanation and a close
 * button that accepts the dialog. The coloured text is built once in the constructor by walking
 * the spans in order with a single cursor; nothing changes it afterwards.
 */
#include "IngredientPreviewDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace ruvo {

IngredientPreviewDialog::IngredientPreviewDialog(const std::function<QString(int)>& textOf,
                                                 const IngredientText::Resolved& line, QWidget* parent)
    : QDialog(parent), m_preview(new QTextEdit(this))
{
    setObjectName(QStringLiteral("frmIngred"));
    setWindowTitle(textOf(4522));
    setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);
    auto* explanation = new QLabel(textOf(4523), this);
    explanation->setObjectName(QStringLiteral("Label1"));
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    m_preview->setObjectName(QStringLiteral("RichTextBox1"));
    m_preview->setAccessibleName(windowTitle());
    m_preview->setReadOnly(true);
    QTextCharFormat typed;
    typed.setForeground(QColor(255, 0, 0));
    QTextCharFormat fromCode;
    fromCode.setForeground(QColor(0, 0, 255));
    QTextCursor cursor(m_preview->document());
    int at = 0;
    // Each span is taken to start at or after the previous span's end, with at marking that end.
    // For example, a 20-character text with spans {3,4} and {10,2} gives red 0–2, blue 3–6, red
    // 7–9, blue 10–11, and then red 12–19 from the tail insert below.
    for (const IngredientText::Span& code : line.codes) {
        cursor.insertText(line.text.mid(at, code.start - at), typed);
        cursor.insertText(line.text.mid(code.start, code.length), fromCode);
        at = code.start + code.length;
    }
    cursor.insertText(line.text.mid(at), typed);
    layout->addWidget(m_preview, 1);

    auto* close = new QPushButton(textOf(1031).trimmed(), this);
    close->setObjectName(QStringLiteral("Command1"));
    close->setAccessibleName(close->text());
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(520, 220);
}

} // namespace ruvo
