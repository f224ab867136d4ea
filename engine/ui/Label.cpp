/*
 * Renders text to an image, stores it as a PlacedText and draws that texture centred in the node's
 * box. Changes to text, size or area go through refresh, which renders anew and updates the
 * content size; the text colour is applied in draw and needs no refresh.
 */
#include "engine/ui/Label.h"

#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/ui/SoftClip.h"
#include "engine/ui/TextRenderer.h"

namespace engine {

bool Label::init(const std::string& text, float fontSize, Size area) {
    setAnchorPoint({0.5f, 0.5f});
    text_ = text;
    fontSize_ = fontSize;
    area_ = area;
    refresh();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    refresh();
}

void Label::setFontSize(float size) {
    fontSize_ = size;
    refresh();
}

void Label::setArea(Size area) {
    area_ = area;
    refresh();
}

void Label::refresh() {
    Image glyphs = renderText(text_, int(std::lround(fontSize_)), area_.width);
    // The old slot goes first, so that text of the same size takes its place again.
    glyphs_.reset();
    glyphs_ = PlacedText::place(glyphs);
    Size text = getTextSize();
    // Each side falls back on its own: area {200, 0} with text 180 by 30 gives 200 by 30.
    setContentSize(
        {area_.width > 0 ? area_.width : text.width, area_.height > 0 ? area_.height : text.height});
}

void Label::draw(Renderer& renderer, const VisitState& self) {
    Texture* texture = glyphs_.texture();
    if (!texture) return;
    // A box 100 wide and text 41 wide give x = 29.5, floored to 29.
    Size box = getContentSize(), text = getTextSize();
    // Whole pixels keep the glyphs sharp.
    float x = std::floor((box.width - text.width) / 2), y = std::floor((box.height - text.height) / 2);
    SoftClip::drawTexture(renderer, texture, self, {x, y, text.width, text.height}, UvRect{},
                          BlendMode::Normal, textColor_);
}

}  // namespace engine
