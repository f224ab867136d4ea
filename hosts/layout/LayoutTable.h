#pragma once
// What the layout check knows of each screen and pop-up: which nodes are faces, heads-up elements,
// pieces and tools the child must reach, props that stand on something, and words.
#include <vector>

namespace hosts {

enum class LayoutRole {
    Face,       // nothing heads-up may cover it
    Hud,        // heads-up: over no face, no piece, no other heads-up element; inside the safe area
    Reach,      // a piece or tool the child must reach: inside the safe area, nothing heads-up over it
    Loose,      // a piece lying loose: as Reach, and over no other piece, face or heads-up element
    Prop,       // stands on `support`: its foot within the support's box; inside the window
    Words,      // inside `support` (or the safe area), and apart from the other matches of its row
    Languages,  // a holder of one picture per language: every one of them, shown or not, as Words
};

struct LayoutRow {
    // The class of the view the row belongs to ("HomeView", "KQAppView"); "" for the button bar,
    // which is checked over every screen it shows on.
    const char* view;
    LayoutRole role;
    // Nodes under the view (see matchAll), every match counted on its own.
    const char* nodes;
    // For props and words: what holds them, under the same view; null for none.
    const char* support = nullptr;
};

const std::vector<LayoutRow>& layoutTable();

}  // namespace hosts
