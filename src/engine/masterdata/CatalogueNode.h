#pragma once

#include <QString>

namespace ruvo {

// One row of the catalogue table "data": a node of the console's tree.
struct CatalogueNode
{
    int folge = 0;
    bool show = false;
    int nameNumber = 0; // text number of the caption
    QString table;      // a master table, or the special keys EXP1 / EXP2
    QString icon;       // image key; "tabelle" when none is given
    int parentIndex = 0;
    int art = 0; // 0 always shown, else only with the MultiPrinter option
    QString link;
    bool mainTable = false;
    QString gtable;
};

// The tree's root, which the program adds before the catalogue's rows.
inline constexpr int RootIndex = 1;

// A node the tree actually shows, with its parent among the shown nodes.
struct TreeNode
{
    CatalogueNode node;
    int index = 0; // creation order; the root is 1, so rows start at 2
    int parent = RootIndex;
};

} // namespace ruvo
