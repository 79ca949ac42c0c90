#pragma once

#include "base/LocaleSeparators.h"
#include "masterdata/EditorRequest.h"
#include "masterdata/FieldTypes.h"
#include "masterdata/RecordDateRange.h"
#include "masterdata/RecordForm.h"
#include "masterdata/RecordSave.h"

#include <QWidget>
#include <functional>

class QAction;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolBar;

namespace ruvo {

class AppContext;
class FieldBehaviour;
class RecordInput;
class ViewHost;

// The record editor ("Form2"): one row of a master table, or a new one, in
// a form built from the catalogue's field rows. The rules are RecordForm's
// and RecordSave's; this places the controls, asks and shows.
class RecordEditorView : public QWidget
{
    Q_OBJECT

public:
    RecordEditorView(AppContext& context, ViewHost& host, const EditorRequest& request,
                     EditorRequest::Mode mode, QWidget* parent = nullptr);
    ~RecordEditorView() override;

    // Tests give other separators before opening.
    void setSeparators(const LocaleSeparators& separators);
    void setHelp(std::function<void(const QString& topic)> help) { m_help = std::move(help); }

    // Builds the form and fills it; false with error() when it cannot be.
    bool open();
    const QString& error() const { return m_error; }

    const RecordForm& form() const { return m_form; }
    const QList<RecordInput*>& inputs() const { return m_inputs; }
    RecordInput* input(const QString& column) const;
    QToolBar* toolBar() const { return m_toolBar; }
    QScrollArea* scrollArea() const { return m_scroll; }
    bool isChanged() const { return m_changed; }

    // Anything but saved leaves the user in the form with what was typed.
    SaveOutcome SaveData();
    // Leaves the editor; the console comes to the front again.
    void GoBack();
    // A code picked in the code picker.
    void SetNewArt(const QString& code, const QString& text);

Q_SIGNALS:
    // A row was saved: the console shows the table again and finds the row
    // by searchText.
    void saved(const QString& table, const ruvo::RecordSave::ConsoleRefresh& refresh,
               const QString& searchText);
    void closed();

private:
    void build();
    QAction* addButton(const char* key, const QString& iconKey, int number, int toolTip);
    void placeField(RecordInput* input, int& areaHeight, int& areaWidth);
    void addFieldButton(const RecordField& field, int& areaWidth);
    void fillInputs(const QStringList& texts);
    void setUpDatePickers();
    void onFocusChanged(QWidget* old, QWidget* now);
    void onFieldButton(int number);
    void formatHeaderLine(int number);
    void previewIngredients(int number);
    void openCodePicker();
    void onBack();
    void onSave();
    void onSelectionChanged(RecordInput* input);
    void showResult(const RecordSave::Result& result);
    RecordInput* inputOf(const QWidget* widget) const;
    RecordInput* nthInput(FieldTypes::Control control, int number) const;
    int numberOf(const RecordInput* input) const;
    QString text(int number) const;
    int pixels(int twips) const;

    AppContext& m_context;
    ViewHost& m_host;
    EditorRequest m_request;
    EditorRequest::Mode m_mode;
    RecordForm m_form;
    LocaleSeparators m_separators;
    FieldBehaviour* m_behaviour;
    QToolBar* m_toolBar = nullptr;
    QAction* m_back = nullptr;
    QAction* m_save = nullptr;
    QAction* m_ingredients = nullptr;
    QAction* m_helpAction = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_area = nullptr;
    QList<RecordInput*> m_inputs;
    QList<QPushButton*> m_buttons;
    RecordInput* m_focused = nullptr;
    RecordDateRange m_dateRange;
    bool m_loading = false;
    bool m_changed = false;
    bool m_leaving = false;
    QString m_error;
    std::function<void(const QString&)> m_help;
};

} // namespace ruvo
