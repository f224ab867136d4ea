// The make-up screen played with touches on the virtual clock: the greeting, the tray's brushes
// painting the face's canvases through the painting engine, the colour list and its clear entry, and
// the face saved when the screen is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "app/layers/EffectLayer.h"
#include "app/layers/MainLayer.h"
#include "app/screens/ScreenManager.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Director.h"
#include "engine/render/RenderCanvas.h"
#include "engine/render/RenderContext.h"
#include "state/DataManager.h"
#include "styling/MakeUpListIconView.h"
#include "styling/MakeUpView.h"
#include "tests/unit/app/GameFixture.h"
#include "toolkit/DrawManager.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUILTORA_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILTORA_TEST_ASAN 1
#endif
#endif
#if QUILTORA_TEST_ASAN
// The sanitizer runtime's count (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

using namespace engine;
using namespace game::testing;

namespace {

// Pixels that differ between two buffers of one size, in the node-space rectangle around a point.
int differing(const Image& a, const Image& b) {
    if (a.dataLength() != b.dataLength()) return -1;
    int n = 0;
    for (std::size_t i = 0; i < a.dataLength(); i += 4)
        if (std::memcmp(a.data() + i, b.data() + i, 4) != 0) ++n;
    return n;
}

// Whether every pixel of `canvas` is either its pristine pixel or the target's.
bool onlyTargetPixels(const Image& canvas, const Image& pristine, const Image& target) {
    for (std::size_t i = 0; i < canvas.dataLength(); i += 4)
        if (std::memcmp(canvas.data() + i, pristine.data() + i, 4) != 0 &&
            std::memcmp(canvas.data() + i, target.data() + i, 4) != 0)
            return false;
    return true;
}

// Bytes the program holds from the heap now. Under AddressSanitizer freed blocks wait in its
// quarantine, which the resident size counts, so the sanitizer's own count is the one to compare.
std::size_t liveHeapBytes() {
#if QUILTORA_TEST_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
#endif
}

long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

class MakeUp : public GameFixture {
protected:
    // The renderer comes first: starting the game leaves the screen an earlier test was on.
    void SetUp() override {
        if (withRenderer()) {
            context = headlessRenderer();
            ASSERT_TRUE(context) << "no headless render context";
        }
        GameFixture::SetUp();
    }
    virtual bool withRenderer() const { return true; }
    void TearDown() override {
        GameFixture::TearDown();
        context.reset();
    }
    DataManager* data() const { return DataManager::getInstance(); }
    DrawManager* draw() const { return DrawManager::getInstance(); }
    MakeUpView* screen() const { return dynamic_cast<MakeUpView*>(MainLayer::getInstance()->getUINode()); }
    MakeUpToolView* tray() const { return screen() ? screen()->getToolView() : nullptr; }
    MakeUpListView* list() const { return screen() ? screen()->getListView() : nullptr; }

    // Opens the screen and closes its greeting by its go button.
    void visit() {
        ScreenManager::getInstance()->changeScene(SCENE_MAKEUP, false);
        seconds(2.2);
        ASSERT_TRUE(screen());
        Node* ok = screen()->findDescendantByName("ok");
        ASSERT_TRUE(ok);
        tap(centreOf(ok));
        seconds(1.5);
        ASSERT_TRUE(tray());
    }
    void showPage(int page) {
        tray()->setCurrentPage(page);
        tray()->onInitPage(true);
        seconds(0.5);
    }
    Node* tool(const std::string& name) const { return tray()->getUINode()->findDescendantByName(name); }
    Node* spot(const std::string& layer, int n) const {
        return screen()->getFaceLayer(layer)->getChildByTag(n);
    }
    // Presses `from` and pulls up out of the tray; returns where the finger is.
    Vec2 pullUp(Node* from) {
        auto& events = director()->getEventDispatcher();
        Vec2 finger = centreOf(from);
        events.touchBegan(0, finger);
        frames(1);
        for (int k = 0; k < 20; ++k) {
            finger.y += 8;
            events.touchMoved(0, finger);
            frames(1);
        }
        return finger;
    }
    // Pulls `from` up, then moves the finger so that the brush tip of the dragged brush's kind
    // reaches each point in turn, at most 10 points a frame; releases.
    void stroke(Node* from, std::vector<Vec2> points) {
        auto& events = director()->getEventDispatcher();
        Vec2 finger = pullUp(from);
        for (Vec2 point : points)
            for (int guard = 0; guard < 400; ++guard) {
                Vec2 aim = point;
                Node* copy = tray()->getDropingView();
                const MakeUpKind* kind =
                    tray()->getDropNode() ? findMakeUpKind(tray()->getDropNode()->getName()) : nullptr;
                if (copy && kind) {
                    Vec2 offset = getMakeUpTipOffset(*kind, copy->getContentSize(), copy->getScaleX(),
                                                     copy->getScaleY());
                    aim = {point.x - offset.x, point.y - offset.y};
                }
                float dx = aim.x - finger.x, dy = aim.y - finger.y, d = std::hypot(dx, dy);
                if (d < 0.5f && guard > 30) break;
                float step = std::min(d, 10.0f);
                if (d > 0) finger = {finger.x + dx / d * step, finger.y + dy / d * step};
                events.touchMoved(0, finger);
                frames(1);
            }
        events.touchEnded(0, finger);
        frames(30);
    }
    std::vector<Vec2> spots(const std::string& layer) const {
        std::vector<Vec2> out;
        for (int n = 1; Node* s = spot(layer, n); ++n)
            out.push_back(s->getParent()->convertToWorldSpace(s->getPosition()));
        return out;
    }
    MakeUpListIconView* entry(int number) const {
        for (const auto& icon : list()->getIcons())
            if (icon->getIconNum() == number) return dynamic_cast<MakeUpListIconView*>(icon.get());
        return nullptr;
    }
    // The picture the brush's tip shows.
    std::string tipPicture(const MakeUpKind& kind) const {
        auto* tip = dynamic_cast<Sprite*>(tray()->getBrush(kind)->getChildByName("tou"));
        return tip && tip->getTexture() ? tip->getTexture()->getName() : "";
    }
    const Image& canvas(const MakeUpKind& kind) { return *draw()->getInitImageIcon(kind.canvas); }
    // The canvas file as decoded, from the target cache, which nothing paints.
    const Image& pristine(const MakeUpKind& kind) { return *draw()->getDrawImageIcon(kind.canvas); }
    const Image& target(const MakeUpKind& kind, int n) {
        return *draw()->getDrawImageIcon(getMakeUpTarget(kind, n));
    }

    std::unique_ptr<RenderContext> context;
};

}  // namespace

TEST_F(MakeUp, TheScreenStartsFromItsValuesWithTheListHiddenAndTheTipsInTheirColours) {
    data()->setMeiMao(7);
    data()->setKouHong(5);
    data()->setDressYanJing(4);
    visit();
    EXPECT_EQ(data()->getMeiMao(), 2);
    for (int v : {data()->getYanXian(), data()->getJieMao(), data()->getYanYing(), data()->getSaiHong(),
                  data()->getKouHong()})
        EXPECT_EQ(v, 1);
    EXPECT_EQ(data()->getDressYanJing(), 4);
    EXPECT_EQ(screen()->getFaceLayer("yanjing")->getTexture()->getName(), "wj_4/zhuangban/wj_tongkong4.png");
    EXPECT_FALSE(list()->isVisible());
    for (const MakeUpKind& kind : getMakeUpKinds()) {
        auto* tip = dynamic_cast<Sprite*>(tray()->getBrush(kind)->getChildByName("tou"));
        ASSERT_TRUE(tip) << kind.name;
        EXPECT_EQ(tip->getTexture()->getName(), getMakeUpTip(kind, getMakeUpValue(kind))) << kind.name;
    }
    EXPECT_EQ(tray()->getMeiBiTou(), "wj_4/wj_shuatou/meibise2.png");
    EXPECT_EQ(tray()->getKouHongTou(), "wj_4/wj_shuatou/kouhongse1.png");
}

TEST_F(MakeUp, ATapOpensTheToolsListAndAKindWithoutColoursBuildsNothing) {
    visit();
    struct {
        const char* tool;
        int page;
        MAKEUP_LIST list;
        const char* picture;
    } taps[] = {{"meimao", 1, MAKEUP_LIST_MEIMAO, "wj_4/wj_ui/meimao_ui5.png"},
                {"yanjing", 1, MAKEUP_LIST_YANJING, "wj_4/wj_ui/tongkong_ui5.png"},
                {"yanxian", 1, MAKEUP_LIST_YANXIAN, "wj_4/wj_ui/yanxian_ui5.png"},
                {"jiemao", 2, MAKEUP_LIST_JIEMAO, "wj_4/wj_ui/jiemao_ui5.png"},
                {"yanying", 2, MAKEUP_LIST_YANYING, "wj_4/wj_ui/yanying_ui5.png"},
                {"saihong", 3, MAKEUP_LIST_SAIHONG, "wj_4/wj_ui/saihong_ui5.png"},
                {"saihongping", 3, MAKEUP_LIST_SAIHONG, "wj_4/wj_ui/saihong_ui5.png"},
                {"kouhong", 3, MAKEUP_LIST_KOUHONG, "wj_4/wj_ui/kouhong_ui5.png"},
                {"kouhongping", 3, MAKEUP_LIST_KOUHONG, "wj_4/wj_ui/kouhong_ui5.png"}};
    for (const auto& t : taps) {
        if (tray()->getCurrentPage() != t.page) {
            showPage(t.page);
            seconds(0.5);
            // A page change hides the list, so the next tap builds it again.
            EXPECT_EQ(list()->getListKind(), MAKEUP_LIST_NONE) << t.tool;
            EXPECT_FALSE(list()->isVisible()) << t.tool;
        }
        tap(centreOf(tool(t.tool)));
        seconds(0.6);
        ASSERT_EQ(list()->getListKind(), t.list) << t.tool;
        ASSERT_EQ(list()->getIcons().size(), 13u) << t.tool;
        EXPECT_EQ(list()->getIcons()[0]->getFileName(), "clear.png");
        EXPECT_EQ(list()->getIcons()[0]->getIconNum(), 0);
        EXPECT_EQ(list()->getIcons()[5]->getFileName(), t.picture) << t.tool;
        EXPECT_EQ(list()->getIcons()[5]->getIconStyle(), int(t.list));
        EXPECT_TRUE(list()->getIcons()[5]->getIconName().starts_with("icon_makeup_")) << t.tool;
        EXPECT_TRUE(list()->isVisible());
    }
    // The same list again is not rebuilt.
    const ListIconView* first = list()->getIcons()[1].get();
    tap(centreOf(tool("kouhong")));
    EXPECT_EQ(list()->getIcons()[1].get(), first);
    // Kind 1 and kinds outside 2 to 8 build no entry at all (not even a clear entry) and hide the list.
    for (auto kind : {MAKEUP_LIST_NONE, MAKEUP_LIST(0), MAKEUP_LIST(9)}) {
        screen()->onAddList(MAKEUP_LIST_MEIMAO);
        seconds(0.6);
        const ListIconView* shown = list()->getIcons()[0].get();
        screen()->onAddList(kind);
        seconds(0.6);
        EXPECT_EQ(list()->getListKind(), kind);
        ASSERT_EQ(list()->getIcons().size(), 13u);
        EXPECT_EQ(list()->getIcons()[0].get(), shown) << kind;
        EXPECT_FALSE(list()->isVisible()) << kind;
    }
}

TEST_F(MakeUp, LiftingThePotDragsTheBlushBrushWhichPaintsTheCheeksWithSoundOnlyOverTheFace) {
    visit();
    showPage(3);
    const MakeUpKind& blush = *findMakeUpKind("saihong");
    data()->setSaiHong(4);
    Vec2 finger = pullUp(tool("saihongping"));
    ASSERT_TRUE(tray()->getDropNode());
    EXPECT_EQ(tray()->getDropNode(), tool("saihong"));
    EXPECT_EQ(list()->getListKind(), MAKEUP_LIST_SAIHONG);
    auto* copy = dynamic_cast<Sprite*>(tray()->getDropingView());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getTexture()->getName(), "wj_4/wj_ui/shua4.png");
    EXPECT_TRUE(tool("saihongping")->isVisible());
    director()->getEventDispatcher().touchEnded(0, finger);
    frames(30);

    // Off the face: round by the window's left edge, then up beside her face's left edge at her
    // cheek. The tip never comes over the face, so no sound; but the brush reaches past the tip, so
    // the rim of her left cheek takes the blush.
    Node* face = screen()->getFace();
    int before = audio()->getEffectStarts("shua.mp3");
    stroke(tool("saihongping"),
           {{60, 400}, face->convertToWorldSpace({-15, 40}), face->convertToWorldSpace({-15, 100})});
    EXPECT_EQ(audio()->getEffectStarts("shua.mp3"), before);
    EXPECT_GT(differing(canvas(blush), pristine(blush)), 50);
    EXPECT_TRUE(onlyTargetPixels(canvas(blush), pristine(blush), target(blush, 4)));

    // Over both cheeks: the sound, throttled, and only colour 4's pixels on the canvas.
    stroke(tool("saihongping"), spots("saihong"));
    int sounds = audio()->getEffectStarts("shua.mp3") - before;
    EXPECT_GE(sounds, 1);
    EXPECT_LE(sounds, 6);  // the stroke takes under three seconds
    EXPECT_GT(differing(canvas(blush), pristine(blush)), 2000);
    EXPECT_TRUE(onlyTargetPixels(canvas(blush), pristine(blush), target(blush, 4)));
}

TEST_F(MakeUp, TheClearEntryStoresOneAndWipesTheCanvasTheKindPaintsOn) {
    visit();
    // Brows and lipstick paint on their twelfth picture's canvas and clear to their first picture;
    // blush paints on and clears to one canvas.
    struct {
        const char* kind;
        int page;
        const char* clearPicture;
    } kinds[] = {{"meimao", 1, "wj_4/zhuangban/wj_meimao1.png"},
                 {"kouhong", 3, "wj_4/zhuangban/wj_kouhong1.png"},
                 {"saihong", 3, "wj_4/zhuangban/wj_saihong0.png"}};
    for (const auto& k : kinds) {
        const MakeUpKind& kind = *findMakeUpKind(k.kind);
        if (tray()->getCurrentPage() != k.page) showPage(k.page);
        tap(centreOf(tool(k.kind)));
        seconds(0.8);
        entry(3)->onClick();
        EXPECT_EQ(getMakeUpValue(kind), 3) << k.kind;
        EXPECT_EQ(tipPicture(kind), getMakeUpTip(kind, 3));
        stroke(tool(k.kind), spots(k.kind));
        ASSERT_GT(differing(canvas(kind), pristine(kind)), 500) << k.kind;
        EXPECT_TRUE(onlyTargetPixels(canvas(kind), pristine(kind), target(kind, 3))) << k.kind;

        entry(0)->onClick();
        EXPECT_EQ(getMakeUpValue(kind), 1) << k.kind;
        EXPECT_EQ(screen()->getFaceLayer(k.kind)->getTexture()->getName(), k.clearPicture);
        EXPECT_EQ(tipPicture(kind), getMakeUpTip(kind, 1));
        // The paint is gone from the canvas, and the next stroke does not bring it back.
        EXPECT_EQ(differing(canvas(kind), pristine(kind)), 0) << k.kind;
        stroke(tool(k.kind), {spots(k.kind).front()});
        EXPECT_TRUE(onlyTargetPixels(canvas(kind), pristine(kind), target(kind, 1))) << k.kind;
        EXPECT_GT(differing(canvas(kind), pristine(kind)), 0) << k.kind;
    }

    // The eye colour's clear entry shows the first colour.
    screen()->onAddList(MAKEUP_LIST_YANJING);
    entry(6)->onClick();
    EXPECT_EQ(data()->getDressYanJing(), 6);
    entry(0)->onClick();
    EXPECT_EQ(data()->getDressYanJing(), 1);
    EXPECT_EQ(screen()->getFaceLayer("yanjing")->getTexture()->getName(), "wj_4/zhuangban/wj_tongkong1.png");
}

TEST_F(MakeUp, LeavingSavesThePaintedFaceAndTheNextVisitStartsBare) {
    visit();
    const MakeUpKind& lips = *findMakeUpKind("kouhong");
    showPage(3);
    tap(centreOf(tool("kouhong")));
    seconds(0.8);
    entry(10)->onClick();  // purple
    stroke(tool("kouhong"), spots("kouhong"));
    ASSERT_GT(differing(canvas(lips), pristine(lips)), 500);
    // Where the lips are on the window, and how purple lips look there.
    Node* mouth = spot("kouhong", 3);
    Vec2 world = mouth->getParent()->convertToWorldSpace(mouth->getPosition());
    ScreenManager::getInstance()->changeScene(SCENE_MAP, false);
    RenderCanvas* saved = data()->getSaveFace();
    ASSERT_TRUE(saved);
    Image face = saved->newImage();
    Color4B c = face.pixel(int(world.x), 1919 - int(world.y));
    EXPECT_EQ(c.a, 255);
    EXPECT_GT(c.b, c.g + 40) << int(c.r) << "," << int(c.g) << "," << int(c.b);  // the purple lipstick
    // The tray has gone: every canvas is bare again.
    for (const MakeUpKind& kind : getMakeUpKinds())
        EXPECT_EQ(differing(canvas(kind), pristine(kind)), 0) << kind.name;
    visit();
    EXPECT_EQ(screen()->getFaceLayer("kouhong")->getTexture()->getName(), lips.canvas);
}

// Without a renderer the paint stays in the canvas buffers and nothing is captured, so the heap holds
// only what the game itself keeps: the GL driver's pools, which its worker threads fill at moments of
// their own, stay out of the count.
class MakeUpVisits : public MakeUp {
protected:
    bool withRenderer() const override { return false; }
};

TEST_F(MakeUpVisits, AHundredReuseTheCanvasBuffersAndKeepTheHeapFlat) {
    const MakeUpKind& shadow = *findMakeUpKind("yanying");
    // A visit: the greeting, the second page, a stroke of shadow (which opens its list), the third
    // page (which hides it), and out to the map.
    auto playVisit = [&] {
        visit();
        showPage(2);
        stroke(tool("yanying"), {spots("yanying")[1], spots("yanying")[2]});
        showPage(3);
        ScreenManager::getInstance()->changeScene(SCENE_MAP, false);
        frames(2);
    };
    // The first visits decode and cache the pictures, and the allocator settles into its pools; the
    // first look at the bare canvas decodes it too.
    for (int n = 0; n < 5; ++n)
        playVisit();
    pristine(shadow);
    const Image* buffer = &canvas(shadow);
    const uint8_t* bytes = buffer->data();
    std::size_t heapBefore = liveHeapBytes();
    long before = residentKiB();
    for (int n = 0; n < 100; ++n) {
        playVisit();
        ASSERT_EQ(&canvas(shadow), buffer);
        ASSERT_EQ(canvas(shadow).data(), bytes);
        ASSERT_EQ(differing(canvas(shadow), pristine(shadow)), 0);
    }
    std::size_t heapAfter = liveHeapBytes();
    long after = residentKiB();
    std::cout << "over 100 make-up visits: resident " << before << " KiB before, " << after
              << " KiB after; live heap " << heapBefore / 1024 << " KiB before, " << heapAfter / 1024
              << " KiB after\n";
    // Freshly decoded canvases kept a visit would be six buffers of 430 KB each time; one list entry
    // left behind a visit, some 70 KB in all. The sanitizer's count is exact; the C library's also
    // counts the blocks its per-thread caches hold, a few kilobytes either way.
    EXPECT_LT(double(heapAfter) - double(heapBefore), 32 * 1024.0);
}
