/*
 * Packs label images into shared textures and hands out each place as a PlacedText that returns it
 * on reset. PlacedText::place asks the live pages in order of creation, creates a page if none has
 * room, then uploads the glyphs with their border and makes a texture for the inner rectangle.
 * When that fails, the glyphs get a separate texture and page_ stays null. Live pages are listed
 * as raw pointers, added by the constructor and removed by the destructor, so the list keeps no
 * page alive.
 */
#include "engine/ui/LabelPage.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

namespace {
std::vector<LabelPage*>& livePages() {
    static auto* pages = new std::vector<LabelPage*>();  // lives for the whole process
    return *pages;
}

// The glyphs with their edge pixels repeated once around them.
Image withGutter(const Image& glyphs) {
    // For glyphs 3 wide, x runs from 0 to 4 and reads columns 0, 0, 1, 2, 2.
    Image out(glyphs.width() + 2, glyphs.height() + 2);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y,
                         glyphs.pixel(std::clamp(x - 1, 0, glyphs.width() - 1),
                                      std::clamp(y - 1, 0, glyphs.height() - 1)));
    return out;
}
}  // namespace

LabelPage::LabelPage() {
    livePages().push_back(this);
}

LabelPage::~LabelPage() {
    std::erase(livePages(), this);
}

std::size_t LabelPage::count() {
    return livePages().size();
}

bool LabelPage::init() {
    texture_ = Texture::create(Image(kWidth, kHeight), "label page");
    return bool(texture_);
}

bool LabelPage::takeSpan(Shelf& shelf, int width, int& x) {
    for (std::size_t i = 0; i < shelf.spans.size(); ++i) {
        Span& span = shelf.spans[i];
        if (span.used || span.width < width) continue;
        x = span.x;
        // Splits the span: taking 100 from a free 512 leaves a free 412 at x + 100. The insert can
        // move the vector's storage, so span must not be used after it.
        if (span.width > width)
            shelf.spans.insert(shelf.spans.begin() + std::ptrdiff_t(i) + 1,
                               Span{span.x + width, span.width - width, false});
        shelf.spans[i] = {x, width, true};
        return true;
    }
    return false;
}

bool LabelPage::take(int width, int height, int& x, int& y) {
    if (width > kWidth || height > kHeight) return false;
    // The lowest shelf that holds it without wasting much of its height.
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves_) {
        // For height 20 the limit is 20 + 10 + 2 = 32: a used shelf of 33 is passed over, an empty
        // one is not.
        const bool snug = shelf.empty() || shelf.height <= height + height / 2 + 2;
        if (shelf.height < height || !snug || (best && best->height <= shelf.height)) continue;
        if (std::any_of(shelf.spans.begin(), shelf.spans.end(),
                        [width](const Span& s) { return !s.used && s.width >= width; }))
            best = &shelf;
    }
    if (!best) {
        const int bottom = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
        if (bottom + height > kHeight) return false;
        shelves_.push_back({bottom, height, {{0, kWidth, false}}});
        best = &shelves_.back();
    }
    y = best->y;
    return takeSpan(*best, width, x);
}

// Needs the corner take returned and the width it was given; without a matching used span nothing
// changes.
void LabelPage::giveBack(int x, int y, int width) {
    auto shelf = std::find_if(shelves_.begin(), shelves_.end(), [y](const Shelf& s) { return s.y == y; });
    if (shelf == shelves_.end()) return;
    auto& spans = shelf->spans;
    auto span = std::find_if(spans.begin(), spans.end(),
                             [&](const Span& s) { return s.used && s.x == x && s.width == width; });
    if (span == spans.end()) return;
    span->used = false;
    // Joins free neighbours, so that wider glyphs fit there again.
    if (span + 1 != spans.end() && !(span + 1)->used) {
        // Right before left: erasing span + 1 leaves span valid for the second join. Free 100,
        // used 50, free 362 becomes 100 and 412, then one free 512, the single span Shelf::empty
        // looks for.
        span->width += (span + 1)->width;
        spans.erase(span + 1);
    }
    if (span != spans.begin() && !(span - 1)->used) {
        (span - 1)->width += span->width;
        spans.erase(span);
    }
    // Only shelves at the end can go, since a new one starts below the last. An empty shelf higher
    // up stays at its height for reuse.
    while (!shelves_.empty() && shelves_.back().empty())
        shelves_.pop_back();
}

PlacedText PlacedText::place(const Image& glyphs) {
    PlacedText placed;
    if (glyphs.empty()) return placed;
    const int width = glyphs.width() + 2, height = glyphs.height() + 2;
    if (width > LabelPage::kWidth || height > LabelPage::kHeight) {
        placed.texture_ = Texture::create(glyphs);
        return placed;
    }
    RefPtr<LabelPage> page;
    int x = 0, y = 0;
    for (LabelPage* live : livePages())
        if (live->take(width, height, x, y)) {
            page = live;
            break;
        }
    if (!page) {
        page = engine::create<LabelPage>();
        if (!page || !page->take(width, height, x, y)) {
            placed.texture_ = Texture::create(glyphs);
            return placed;
        }
    }
    // Leaves out the border: 30 by 12 glyphs in a slot at (0, 0) take 32 by 14 there and are drawn
    // from (1, 1).
    const Rect stored(float(x + 1), float(y + 1), float(glyphs.width()), float(glyphs.height()));
    Texture* texture =
        page->texture()->updateRegion(withGutter(glyphs), x, y)
            ? Texture::createOnPage(page->texture(), stored,
                                    PicturePlacement{glyphs.width(), glyphs.height(), 0, 0}, "")
            : nullptr;
    if (!texture) {
        page->giveBack(x, y, width);
        placed.texture_ = Texture::create(glyphs);
        return placed;
    }
    placed.texture_ = texture;
    placed.page_ = std::move(page);
    placed.x_ = x;
    placed.y_ = y;
    placed.width_ = width;
    return placed;
}

// The slot moves with page_, which must be null in other afterwards, or both objects would give
// the same slot back.
PlacedText::PlacedText(PlacedText&& other) noexcept
    : texture_(std::move(other.texture_)),
      page_(std::move(other.page_)),
      x_(other.x_),
      y_(other.y_),
      width_(other.width_) {}

PlacedText& PlacedText::operator=(PlacedText&& other) noexcept {
    if (this != &other) {
        reset();
        texture_ = std::move(other.texture_);
        page_ = std::move(other.page_);
        x_ = other.x_;
        y_ = other.y_;
        width_ = other.width_;
    }
    return *this;
}

PlacedText::~PlacedText() {
    reset();
}

void PlacedText::reset() {
    // The page is let go last, because giveBack needs it alive; with page_ null a repeated call
    // gives nothing back.
    texture_.reset();
    if (page_) page_->giveBack(x_, y_, width_);
    page_.reset();
}

}  // namespace engine
