/*
 * Compares a base recording of draw batches with a changed copy of it and checks exactly which
 * rectangles redrawAreas() returns, in order. SetUp() builds the base from two textures and one
 * untextured batch, and batch() turns rectangles into the corner vertices that a recording holds.
 * A case is a function that edits the copy, so the base stays as recorded and the cases do not
 * build on each other. The recordings are compared as data only: nothing here draws them, and the
 * stage supplies the window size that the areas are cut to.
 */
#include "engine/render/RedrawArea.h"

#include <functional>

#include "tests/unit/engine/render/RenderStage.h"

namespace engine::testing {
namespace {

class RedrawAreaTest : public RenderStage {
protected:
    void SetUp() override {
        RenderStage::SetUp();
        room = sampledTexture(8, 8, kBlue);
        page = sampledTexture(8, 8, kGreen);
        // The room, two pictures of one page, a plain-colour dot.
        base.batches = {batch(room.get(), {{0, 0, 64, 64}}),
                        batch(page.get(), {{10, 10, 4, 4}, {40, 40, 4, 4}}),
                        batch(nullptr, {{20, 50, 4, 4}})};
        // Each texture is paired with its content version at recording time. New pixels leave the
        // quads and the texture handle as they were, so the version is what shows the change.
        base.sampled = {{room, room->contentVersion()}, {page, page->contentVersion()}};
    }
    // Each quad becomes four corners in order round its edge: {10, 10, 4, 4} gives (10, 10), (14,
    // 10), (14, 14), (10, 14). Colour and texture coordinates are the same throughout, so batches
    // differ only in texture and positions.
    static Recording::Batch batch(Texture* texture, std::vector<SDL_Rect> quads) {
        Recording::Batch batch;
        batch.texture = texture ? texture->getSDLTexture() : nullptr;
        for (const SDL_Rect& q : quads)
            for (auto [x, y] :
                 {std::pair{q.x, q.y}, {q.x + q.w, q.y}, {q.x + q.w, q.y + q.h}, {q.x, q.y + q.h}})
                batch.vertices.push_back({{float(x), float(y)}, {255, 255, 255, 255}, {0, 0}});
        return batch;
    }
    RefPtr<Texture> room, page;
    Recording base;
};

// Each quad's rectangle grows a pixel each way for the rounding of edges.
TEST_F(RedrawAreaTest, OnlyWhatAChangeTouchesIsRedrawn) {
    struct Case {
        const char* what;
        std::function<void(Recording&)> change;
        std::vector<SDL_Rect> areas;
    };
    const Case cases[] = {
        {"nothing changed", [](Recording&) {}, {}},
        {"a picture moved: where it was and where it is",
         [this](Recording& r) {
             // Old x 10 to 14 and new x 12 to 16 join into 10 to 16, which grows to 9 to 17: 8
             // wide.
             r.batches[1] = batch(page.get(), {{12, 10, 4, 4}, {40, 40, 4, 4}});
         },
         {{9, 9, 8, 6}}},
        {"a picture joined a batch: it alone, not the room drawn before nor the dot after",
         [this](Recording& r) {
             r.batches[1] = batch(page.get(), {{10, 10, 4, 4}, {40, 40, 4, 4}, {30, 5, 2, 2}});
         },
         {{29, 4, 4, 4}}},
        {"a batch came in between",
         [this](Recording& r) {
             // The dot's batch shifts from index 2 to 3 here, yet it must still be matched with
             // its old self and add no area.
             r.batches.insert(r.batches.begin() + 2, batch(room.get(), {{30, 5, 2, 2}}));
         },
         {{29, 4, 4, 4}}},
        {"a picture went",
         [this](Recording& r) {
             r.batches[1] = batch(page.get(), {{10, 10, 4, 4}});
         },
         {{39, 39, 6, 6}}},
        {"a page's pixels changed: every picture on it",
         [this](Recording& r) {
             page->markContentChanged();
             r.sampled[1].second = page->contentVersion();
         },
         {{9, 9, 6, 6}, {39, 39, 6, 6}}},
        {"changes far apart: a rectangle each, those near each other as one",
         [this](Recording& r) {
             // The room is rebuilt with equal contents, so it must count as unchanged; otherwise
             // the whole window would be one area.
             r.batches[0] = batch(room.get(), {{0, 0, 64, 64}});
             r.batches[1] = batch(page.get(), {{11, 10, 4, 4}, {40, 41, 4, 4}});
             r.batches[2] = batch(nullptr, {{21, 50, 4, 4}});
         },
         {{9, 9, 7, 6}, {39, 39, 6, 7}, {19, 49, 7, 6}}},
        {"moved off the window: cut to it",
         [this](Recording& r) {
             // The new place grows to x 61 to 67 and is cut at 64, which leaves it 3 wide.
             r.batches[1] = batch(page.get(), {{10, 10, 4, 4}, {62, 40, 4, 4}});
         },
         {{39, 39, 6, 6}, {61, 39, 3, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recording now = base;
        c.change(now);
        std::vector<SDL_Rect> areas = redrawAreas(base, now, kWidth, kHeight);
        // Stops the case on a wrong count, since the loop below indexes both lists.
        ASSERT_EQ(areas.size(), c.areas.size());
        for (std::size_t i = 0; i < areas.size(); ++i)
            EXPECT_TRUE(SDL_RectEquals(&areas[i], &c.areas[i]))
                << areas[i].x << ',' << areas[i].y << ' ' << areas[i].w << 'x' << areas[i].h;
    }
}

}  // namespace
}  // namespace engine::testing
