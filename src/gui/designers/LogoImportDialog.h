#pragma once

#include "designers/LogoConversion.h"

#include <QDialog>
#include <QImage>
#include <functional>

class QCheckBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace ruvo {

// How a picture file becomes a logo: as it is, or scaled to a width in
// multiples of 8 and made black and white by the black rule or by
// dithering, with a preview of what the printer will print.
class LogoImportDialog : public QDialog
{
    Q_OBJECT

public:
    using TextOf = std::function<QString(int)>;

    LogoImportDialog(const QImage& picture, const TextOf& text, QWidget* parent = nullptr);

    // True when the file is to be taken as it is (no scaling, no conversion).
    bool keepOriginal() const;
    LogoConversion::ImportOptions options() const;
    // The picture as it will be stored.
    const QImage& result() const { return m_result; }

private:
    void refresh();

    QImage m_picture;
    QImage m_result;
    QCheckBox* m_scale;
    QSpinBox* m_width;
    QRadioButton* m_original;
    QRadioButton* m_rule;
    QRadioButton* m_dither;
    QLabel* m_preview = nullptr;
    QLabel* m_size = nullptr;
};

} // namespace ruvo
