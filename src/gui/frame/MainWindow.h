#pragma once

#include <QMainWindow>

namespace ruvo {

class AppContext;

// The frame that hosts every view of the editor.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(AppContext& context, QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AppContext& m_context;
};

} // namespace ruvo
