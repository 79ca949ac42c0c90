#pragma once

#include <QDialog>

class QLineEdit;

namespace ruvo {

class AppContext;
class FieldBehaviour;

// The page sizes of the HTML reports ("frmReportSetup"): a portrait and a
// wide page, each with its width in points and its height in rows.
class ReportSetupDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ReportSetupDialog(AppContext& context, QWidget* parent = nullptr);

    QLineEdit* tableWidth() const { return m_tableWidth; }
    QLineEdit* pageHeight() const { return m_pageHeight; }
    QLineEdit* tableWidthL() const { return m_tableWidthL; }
    QLineEdit* pageHeightL() const { return m_pageHeightL; }

private:
    QWidget* pagePanel(const char* name, bool wide, QLineEdit*& width, QLineEdit*& height);
    void save();

    AppContext& m_context;
    FieldBehaviour* m_behaviour;
    QLineEdit* m_tableWidth = nullptr;
    QLineEdit* m_pageHeight = nullptr;
    QLineEdit* m_tableWidthL = nullptr;
    QLineEdit* m_pageHeightL = nullptr;
};

} // namespace ruvo
