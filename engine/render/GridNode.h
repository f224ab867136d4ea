#pragma once
// A node whose content can be shown cut into a grid of tiles, each shrunk on its own (tiled effects).
//
// Without a grid it draws like a plain node. With one, it draws its own content and its subtree into
// an off-screen texture the size of its content rectangle (the window when its content size is zero)
// and shows that texture tile by tile; content outside the rectangle is cut off while a grid is set.
// The subtree is drawn into the texture again only in frames where what it draws has changed. Tiles are
// counted from the bottom-left corner: column 0 is the left edge, row 0 the bottom.
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class GridNode : public Node {
public:
    static GridNode* create() { return engine::create<GridNode>(); }
    bool init() override { return true; }

    // Starts showing the content through columns × rows whole tiles.
    void setGrid(int columns, int rows);
    void removeGrid();
    bool hasGrid() const { return columns_ > 0; }
    // 1 shows the tile whole, 0 hides it; in between it shrinks around its centre.
    void setTileScale(int column, int row, float scale);
    float getTileScale(int column, int row) const;

    void visit(Renderer& renderer, const VisitState& parent) override;
    void cleanup() override;

private:
    Size gridArea() const;
    void releaseCapture();

    int columns_ = 0, rows_ = 0;
    std::vector<float> tileScales_;
    RefPtr<Texture> capture_;
    Recording captured_;  // what the capture holds
    bool captureValid_ = false;
};

}  // namespace engine
