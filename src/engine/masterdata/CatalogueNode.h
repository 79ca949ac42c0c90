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

// A node the tree actually shows, with its parent among the shown nodes.
struct TreeNode
{
    CatalogueNode node;
    int index = 0;  // 1-based creation order; the root is 1
    int parent = 0; // index of the parent node; 0 for top-level nodes
};

} // namespace ruvo
