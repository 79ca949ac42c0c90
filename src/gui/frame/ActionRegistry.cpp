/*
 * Holds every menu entry of the main window and its popups as one QAction, built from the constant
 * tables below, and keeps them by object name. The constructor makes the actions first, then each
 * menu in table order from those actions, then the list of menu-bar menus. It ends with
 * retranslate(), which sets every caption and title from its text number or literal. Menus, the
 * menu bar and the ActionCode lookup all read the same name-keyed hashes, so the enabled and
 * visible state and the text set on one action show in every menu that holds it.
 */
#include "ActionRegistry.h"

#include "gui/widgets/Icons.h"

#include <QAction>
#include <QMenu>

namespace ruvo {

namespace {

// One row of actionDefs: the settings a single QAction gets once, and the caption source that
// retranslate() reads again each time.
struct ActionDef
{
    const char* name;    // objectName, as the entry was always called
    int text;            // text number of the caption; 0 takes the literal
    const char* literal; // a caption that is not translated
    const char* icon;    // key of the shared image list, or nullptr
    const char* shortcut;
    int actionCode; // what the entry of a popup menu sets; -1 none
};

// Order matters only within a popup's numbering. The grid menu reuses codes with other meanings:
// mnugriddelete sets 6 and mnukopieren 3, while the action menu's mnudelete sets 3 and mnucopy 6.
constexpr ActionDef actionDefs[] = {
    // menu bar
    {"mnuende", 1201, nullptr, "exit", "Ctrl+Q", -1},
    {"mnuoptions", 1203, nullptr, "setup", nullptr, -1},
    {"mnuprogbackup", 1224, nullptr, nullptr, nullptr, -1},
    {"mnubackup", 1218, nullptr, "save", nullptr, -1},
    {"mnurestore", 3909, nullptr, nullptr, nullptr, -1},
    {"mnucleanup", 2812, nullptr, nullptr, nullptr, -1},
    {"mnuimport", 1068, nullptr, "open", nullptr, -1},
    {"mnupricelist", 3925, nullptr, nullptr, nullptr, -1},
    {"mnuexport", 1229, nullptr, "export", nullptr, -1},
    {"mnudirprogram", 1140, nullptr, nullptr, nullptr, -1},
    {"mnudirbackup", 1141, nullptr, nullptr, nullptr, -1},
    {"mnudiroffice", 1123, nullptr, nullptr, nullptr, -1},
    {"mnuinhalt", 1018, nullptr, "help", "F1", -1},
    {"mnuinfo", 1205, nullptr, nullptr, nullptr, -1},
    {"mnureseitstart", 0, "Start ResEditor", nullptr, nullptr, -1},
    // action menu
    {"mnuChange", 1207, nullptr, "edit", nullptr, 1},
    {"mnunew", 1208, nullptr, "new", nullptr, 2},
    {"mnunew1", 1213, nullptr, nullptr, nullptr, 10},
    {"mnunew2", 1214, nullptr, nullptr, nullptr, 11},
    {"mnudelete", 1209, nullptr, "delete", nullptr, 3},
    {"mnucopy", 1219, nullptr, "copy", nullptr, 6},
    {"mnustat", 2650, nullptr, "print", nullptr, 4},
    {"mnupromo", 1216, nullptr, "promo", nullptr, 5},
    {"mnucancel", 1210, nullptr, nullptr, nullptr, 0},
    // grid menu: its own numbering, 3 copies and 6 deletes
    {"mnugridchange", 1111, nullptr, "edit", nullptr, 1},
    {"mnugridnew", 1112, nullptr, "new", nullptr, 2},
    {"mnugriddelete", 1209, nullptr, "delete", nullptr, 6},
    {"mnugridprint", 1240, nullptr, "print", nullptr, 4},
    {"mnukopieren", 1219, nullptr, "copy", nullptr, 3},
    {"mnugridexport", 1235, nullptr, "export", nullptr, 5},
    {"mnugridimport", 1234, nullptr, "open", nullptr, 7},
    {"mnugridcancel", 1113, nullptr, nullptr, nullptr, 0},
    // resource menu
    {"mnures1", 0, "Copy from L1", nullptr, nullptr, 101},
    {"mnures2", 0, "Copy from L2", nullptr, nullptr, 102},
    {"mnures3", 0, "Copy from L3", nullptr, nullptr, 103},
    {"mnures4", 0, "Copy from L4", nullptr, nullptr, 104},
    {"mnurescancel", 0, "Cancel", nullptr, nullptr, -1},
};

// Built in this order by buildMenu, so a "menu:NAME" entry finds its sub-menu only if that menu
// comes earlier in the list. For example, mnudirectories precedes mnuextras, which embeds it.
const QList<ActionRegistry::MenuDef> menuDefs{
    {"mnufile", 1200, nullptr, {"mnuende"}},
    {"mnudirectories", 1139, nullptr, {"mnudirprogram", "mnudirbackup", "mnudiroffice"}},
    {"mnuextras",
     1202,
     nullptr,
     {"mnuoptions", "-", "mnuprogbackup", "mnubackup", "mnurestore", "mnucleanup", "-", "mnuimport", "mnupricelist", "mnuexport", "-",
      "menu:mnudirectories"}},
    {"mnuhelp", 1204, nullptr, {"mnuinhalt", "mnuinfo"}},
    {"mnuresedit", 0, "ResEditor", {"mnureseitstart"}},
    {"mnuaction",
     1206,
     nullptr,
     {"mnuChange", "mnunew", "mnunew1", "mnunew2", "mnudelete", "mnucopy", "mnustat", "mnupromo", "-",
      "mnucancel"}},
    {"mnugrid",
     0,
     "Grid",
     {"mnugridchange", "mnugridnew", "mnugriddelete", "mnugridprint", "mnukopieren", "mnugridexport",
      "mnugridimport", "-", "mnugridcancel"}},
    {"mnures", 0, "Res", {"mnures1", "mnures2", "mnures3", "mnures4", "-", "mnurescancel"}},
};

// Only these four menus go on the menu bar, in this order. The menus mnuaction, mnugrid and mnures
// are popups, and mnudirectories is reached only as a sub-menu of mnuextras.
const char* const menuBarNames[] = {"mnufile", "mnuextras", "mnuhelp", "mnuresedit"};

// A number of 0 selects the literal. For example, mnures1 gets "Copy from L1", while mnuende gets
// textOf(1201).
QString caption(const ActionRegistry::TextOf& textOf, int number, const char* literal)
{
    return number != 0 ? textOf(number) : QString::fromLatin1(literal);
}

} // namespace

// Actions must exist before any menu is built, because buildMenu looks each entry up by name.
// Menus must exist before the menu-bar list and before retranslate, which reads both hashes.
ActionRegistry::ActionRegistry(TextOf textOf, QObject* parent) : QObject(parent), m_textOf(std::move(textOf))
{
    for (const ActionDef& def : actionDefs) {
        auto* action = new QAction(this);
        action->setObjectName(QLatin1String(def.name));
        if (def.icon)
            action->setIcon(icon(QLatin1String(def.icon)));
        if (def.shortcut)
            action->setShortcut(QKeySequence(QLatin1String(def.shortcut)));
        // Every action gets its code as data, even -1. actionCode therefore returns exactly the
        // table value for any action made here.
        action->setData(def.actionCode);
        m_actions.insert(action->objectName(), action);
    }
    // Hidden until a view asks for them.
    m_actions.value(QStringLiteral("mnucopy"))->setVisible(false);
    m_actions.value(QStringLiteral("mnupromo"))->setVisible(false);
    // The third and fourth resource copies stay in the popup but start disabled.
    m_actions.value(QStringLiteral("mnures3"))->setEnabled(false);
    m_actions.value(QStringLiteral("mnures4"))->setEnabled(false);
    for (const MenuDef& def : menuDefs)
        buildMenu(def);
    for (const char* name : menuBarNames)
        m_menuBar << m_menus.value(QLatin1String(name));
    retranslate();
}

ActionRegistry::~ActionRegistry() = default;

// Entries are added in list order. A "-" becomes a separator, "menu:NAME" embeds the already built
// menu NAME (the text after the five-character prefix), and any other string is looked up as an
// action name.
QMenu* ActionRegistry::buildMenu(const MenuDef& def)
{
    // A menu bar does not own the menus it shows. The window does when there
    // is one, so screen readers find a popup under the window it belongs to;
    // a registry without a window keeps its menus itself.
    QMenu* menu = nullptr;
    if (auto* window = qobject_cast<QWidget*>(parent())) {
        menu = new QMenu(window);
    } else {
        m_owned.push_back(std::make_unique<QMenu>());
        menu = m_owned.back().get();
    }
    menu->setObjectName(QLatin1String(def.name));
    for (const char* entry : def.entries) {
        const QString name = QLatin1String(entry);
        if (name == QLatin1String("-"))
            menu->addSeparator();
        else if (name.startsWith(QLatin1String("menu:")))
            menu->addMenu(m_menus.value(name.mid(5)));
        else
            menu->addAction(m_actions.value(name));
    }
    m_menus.insert(menu->objectName(), menu);
    return menu;
}

// Runs once from the constructor and again after a language change. Each menu's title action is
// named after the menu plus "Title", so mnufile's becomes mnufileTitle. Its accessible name is the
// title with every '&' removed, so "&File" would read "File".
void ActionRegistry::retranslate()
{
    for (const ActionDef& def : actionDefs) {
        QAction* action = m_actions.value(QLatin1String(def.name));
        action->setText(caption(m_textOf, def.text, def.literal));
    }
    for (const MenuDef& def : menuDefs) {
        QMenu* menu = m_menus.value(QLatin1String(def.name));
        menu->setTitle(caption(m_textOf, def.text, def.literal));
        menu->menuAction()->setObjectName(menu->objectName() + QStringLiteral("Title"));
        menu->setAccessibleName(QString(menu->title()).remove(u'&'));
    }
}

QAction* ActionRegistry::action(const QString& name) const
{
    return m_actions.value(name);
}

QMenu* ActionRegistry::menu(const QString& name) const
{
    return m_menus.value(name);
}

QList<QMenu*> ActionRegistry::menuBarMenus() const
{
    return m_menuBar;
}

// A null action, or one carrying no data, gives -1, the same value as a table entry that sets no
// code.
int ActionRegistry::actionCode(const QAction* action)
{
    return action && action->data().isValid() ? action->data().toInt() : -1;
}

} // namespace ruvo
