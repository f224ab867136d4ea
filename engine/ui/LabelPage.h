#pragma once
// Labels' glyphs share a few page textures instead of having a texture each, so that the words of a
// screen draw in one call with the pictures around them batched as before.
//
// A page is cut into shelves, rows of one height from the top down. Glyphs take a slot on the
// lowest shelf that holds them snugly (an empty shelf holds anything up to its height), or a new
// shelf below the others; the slot goes back when its PlacedText does, and empty shelves at the
// bottom are given back whole. Each slot keeps a pixel around the glyphs with their edge repeated,
// so that filtering at the edge samples as a texture of their own would. A page lives while a slot
// on it does. Glyphs larger than a page get a texture of their own.
#include "engine/core/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace engine {

class LabelPage;

// Glyphs as a label draws them: a rectangle of a shared page, held while this lives, or a texture of
// their own.
class PlacedText {
public:
    // The texture is null for empty glyphs.
    static PlacedText place(const Image& glyphs);

    PlacedText() = default;
    PlacedText(PlacedText&& other) noexcept;
    PlacedText& operator=(PlacedText&& other) noexcept;
    ~PlacedText();

    Texture* texture() const { return texture_.get(); }
    bool onSharedPage() const { return bool(page_); }
    // Gives the slot back and lets go of the texture.
    void reset();

private:
    RefPtr<Texture> texture_;
    RefPtr<LabelPage> page_;
    int x_ = 0, y_ = 0, width_ = 0;  // of the slot, gutter included
};

class LabelPage : public Ref {
public:
    static constexpr int kWidth = 512, kHeight = 512;
    // The pages alive.
    static std::size_t count();

    LabelPage();
    ~LabelPage() override;
    bool init();

    // The top-left corner of a free slot of that size, taken; false when the page has no room.
    bool take(int width, int height, int& x, int& y);
    void giveBack(int x, int y, int width);
    Texture* texture() const { return texture_.get(); }

private:
    struct Span {
        int x, width;
        bool used;
    };
    struct Shelf {
        int y, height;
        std::vector<Span> spans;  // covering the page's width, left to right
        bool empty() const { return spans.size() == 1 && !spans.front().used; }
    };
    static bool takeSpan(Shelf& shelf, int width, int& x);

    RefPtr<Texture> texture_;
    std::vector<Shelf> shelves_;
};

}  // namespace engine
