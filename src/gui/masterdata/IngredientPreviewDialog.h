#pragma once

#include "masterdata/IngredientText.h"

#include <QDialog>
#include <functional>

class QTextEdit;

namespace ruvo {

// "frmIngred": an article text line as the printer prints it, the texts
// taken from ingredient codes in blue and the typed text in red.
class IngredientPreviewDialog : public QDialog
{
    Q_OBJECT

public:
    IngredientPreviewDialog(const std::function<QString(int)>& textOf, const IngredientText::Resolved& line,
                            QWidget* parent = nullptr);

    QTextEdit* preview() const { return m_preview; }

private:
    QTextEdit* m_preview;
};

} // namespace ruvo
