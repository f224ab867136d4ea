/*
 * Shows a node's subtree as shrinkable tiles cut from an off-screen capture. While a tile is
 * showing, visit() records the subtree's drawing and compares it with the recording the capture
 * was made from; only a difference or a new capture replays it into the texture. The tiles are
 * then drawn from that texture under the parent's state. The capture and its recording are dropped
 * together, as one without the other would make the comparison meaningless.
 */
#include "engine/render/GridNode.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

void GridNode::setGrid(int columns, int rows) {
    if (columns <= 0 || rows <= 0) {
        removeGrid();
        return;
    }
    columns_ = columns;
    rows_ = rows;
    // A new grid starts with every tile whole, even at an unchanged size. The capture stays, since
    // it does not depend on the tile count.
    tileScales_.assign(std::size_t(columns) * rows, 1.0f);
}

void GridNode::removeGrid() {
    columns_ = rows_ = 0;
    tileScales_.clear();
    releaseCapture();
}

void GridNode::releaseCapture() {
    TextureCache::instance().keepRenderTarget(std::move(capture_));
    // Leaves the pointer empty whether or not the call above took it over.
    capture_.reset();
    captured_ = {};
    captureValid_ = false;
}

void GridNode::setTileScale(int column, int row, float scale) {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return;
    // Rows are stored one after another: with 4 columns, column 1 of row 2 is element 2 * 4 + 1 =
    // 9.
    tileScales_[std::size_t(row) * columns_ + column] = std::clamp(scale, 0.0f, 1.0f);
}

float GridNode::getTileScale(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return 0;
    return tileScales_[std::size_t(row) * columns_ + column];
}

void GridNode::cleanup() {
    releaseCapture();
    Node::cleanup();
}

Size GridNode::gridArea() const {
    Size size = getContentSize();
    // A side below 1 counts as no size, so the window's is used.
    if (size.width >= 1 && size.height >= 1) return size;
    return Director::getInstance()->getWinSize();
}

void GridNode::visit(Renderer& renderer, const VisitState& parent) {
    if (!hasGrid()) {
        Node::visit(renderer, parent);
        return;
    }
    if (!isVisible()) return;
    if (std::all_of(tileScales_.begin(), tileScales_.end(), [](float s) { return s <= 0; })) {
        releaseCapture();  // nothing left to show
        return;
    }
    Size area = gridArea();
    int width = int(std::ceil(area.width)), height = int(std::ceil(area.height));
    if (!capture_ || capture_->getWidth() != width || capture_->getHeight() != height) {
        releaseCapture();
        capture_ = TextureCache::instance().takeRenderTarget(width, height);
    }
    if (!capture_ || !capture_->getSDLTexture()) return;

    // In the node's own space: the capture is its content rectangle.
    renderer.beginRecording(width, height, true);
    // The parent's state stays out of the recording, so a change there alone needs no new capture.
    drawSubtree(renderer, VisitState{});
    Recording content = renderer.endRecording();
    if (!captureValid_ || !(content == captured_)) {
        renderer.pushTarget(capture_->getSDLTexture(), width, height, true);
        SDL_SetRenderDrawColor(renderer.getSDLRenderer(), 0, 0, 0, 0);
        SDL_RenderClear(renderer.getSDLRenderer());
        renderer.replay(content);
        renderer.popTarget();
        capture_->markContentChanged();
        captured_ = std::move(content);
        captureValid_ = true;
    }

    VisitState self = stateUnder(parent);
    float tileW = area.width / columns_, tileH = area.height / rows_;
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            float scale = getTileScale(column, row);
            if (scale <= 0) continue;
            float x0 = column * tileW, y0 = row * tileH;
            float cx = x0 + tileW / 2, cy = y0 + tileH / 2;
            // Only the drawn rectangle shrinks, not the part of the texture it shows. With tileW =
            // 50, column 1 at scale 0.5 is centred on 75 and spans 62.5 to 87.5, still showing 50
            // to 100.
            Rect tile{cx - tileW * scale / 2, cy - tileH * scale / 2, tileW * scale, tileH * scale};
            // The capture's first row is the node's bottom, so v grows with y.
            UvRect uv{x0 / area.width, (y0 + tileH) / area.height, (x0 + tileW) / area.width,
                      y0 / area.height};
            renderer.drawTexture(capture_.get(), self, tile, uv);
        }
    }
}

}  // namespace engine
