#pragma once
// A text node: UTF-8 text (Latin and Chinese alike) in DejaVu Sans with a CJK fallback per glyph.
// With an area, lines wrap at its width and the text block is centred in it; without one the label
// is as large as its text. Lines are centred. The anchor is (0.5, 0.5). The glyphs sit on a page
// shared with other labels (LabelPage.h).
#include <string>

#include "engine/core/Node.h"
#include "engine/ui/LabelPage.h"

namespace engine {

class Label : public Node {
public:
    // fontSize in points (one point is one pixel). An area of width 0 means no wrapping; a height of 0
    // takes the text's height.
    static Label* create(const std::string& text, float fontSize, Size area = {}) {
        return engine::create<Label>(text, fontSize, area);
    }
    using Node::init;
    bool init(const std::string& text, float fontSize, Size area);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setArea(Size area);
    Size getArea() const { return area_; }
    // The colour of the glyphs, on top of the node's own colour and opacity.
    void setTextColor(Color4B color) { textColor_ = color; }
    void setTextColor(Color3B color) { textColor_ = {color.r, color.g, color.b, 255}; }
    Color4B getTextColor() const { return textColor_; }
    // The size of the drawn text itself (at most the area's width unless a word is wider).
    Size getTextSize() const { return glyphs_.texture() ? glyphs_.texture()->getContentSize() : Size{}; }
    // What the glyphs are drawn from.
    Texture* getTexture() const { return glyphs_.texture(); }

    void draw(Renderer& renderer, const VisitState& self) override;

private:
    void refresh();

    std::string text_;
    float fontSize_ = 24;
    Size area_;
    Color4B textColor_{255, 255, 255, 255};
    PlacedText glyphs_;
};

}  // namespace engine
