#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace ruvo {

// Every entry of the main window's menus and popup menus as one QAction,
// made once with its text number, icon key and shortcut. Menus and toolbars
// are built from these, so a change of language or of the enabled state
// reaches every place the entry shows.
class ActionRegistry : public QObject
{
    Q_OBJECT

public:
    // A menu of the menu bar or a popup menu, with its entries in order.
    struct MenuDef
    {
        const char* name; // objectName of the menu
        int text;         // text number of its title, or 0 for the literal
        const char* literal;
        QList<const char*> entries; // action names; "-" a separator, "menu:NAME" a sub-menu
    };

    using TextOf = std::function<QString(int)>;

    explicit ActionRegistry(TextOf textOf, QObject* parent = nullptr);
    ~ActionRegistry() override;

    QAction* action(const QString& name) const;
    QMenu* menu(const QString& name) const;
    // The menus of the menu bar, in order.
    QList<QMenu*> menuBarMenus() const;
    // The ActionCode an entry of a popup menu sets (-1 for none).
    static int actionCode(const QAction* action);

    // Texts again from their numbers, after the language changed.
    void retranslate();

private:
    QMenu* buildMenu(const MenuDef& def);

    TextOf m_textOf;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QMenu*> m_menus;
    QList<QMenu*> m_menuBar;
    std::vector<std::unique_ptr<QMenu>> m_owned;
};

} // namespace ruvo
