/*
 * Draws scene documents with cairo onto one grey surface and returns it as PNG bytes. Each
 * document is read, its timeline is applied to a copy of its root at the requested frame, and
 * PreviewPainter walks that tree, so later documents cover earlier ones. Transforms nest through
 * cairo's save and restore, while colour and opacity are passed down as Inherited values. The
 * whole canvas is flipped so that y points up, and pictures and text are flipped back where they
 * are drawn. A single painter serves all the documents, so a picture they share is loaded once.
 */
#include "assets/generator/ScenePreview.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>

#include "assets/generator/Files.h"
#include "assets/generator/Json.h"
#include "assets/generator/Picture.h"
#include "assets/generator/SceneTimeline.h"
#include "assets/generator/TrimmedPicture.h"

namespace assetgen {

namespace {

using engine::SceneNodeDef;
using engine::SceneNodeKind;
using engine::Size;

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// The colour and opacity a parent hands down, as the engine cascades them.
struct Inherited {
    // Factors where 1 means unchanged; the defaults are what a document's root starts from.
    double opacity = 1;
    double r = 1, g = 1, b = 1;
};

// Borrows the cairo context, which must stay alive while it draws, and owns the surfaces it loads
// or tints.
class PreviewPainter {
public:
    PreviewPainter(cairo_t* cr, std::string root) : cr_(cr), root_(std::move(root)) {}

    // An invisible node hides its whole subtree. Otherwise children with negative z are drawn
    // first, then the node's own content, then the remaining children.
    void drawTree(const SceneNodeDef& node, const Inherited& parent) {
        if (!node.visible) return;
        // The factors multiply down the tree: opacity 128 under a parent at 0.5 gives 0.5 * 128 /
        // 255, about 0.25.
        Inherited self{parent.opacity * node.opacity / 255.0, parent.r * node.color.r / 255.0,
                       parent.g * node.color.g / 255.0, parent.b * node.color.b / 255.0};
        Size size = contentSize(node);
        cairo_save(cr_);
        applyNodeTransform(node, size);
        // Sorting pointers leaves the node's own child list in its order and copies no subtrees.
        std::vector<const SceneNodeDef*> order;
        for (const auto& child : node.children)
            order.push_back(&child);
        // The sort must be stable so that children of equal z keep their document order, the later
        // one on top.
        std::stable_sort(order.begin(), order.end(),
                         [](const SceneNodeDef* a, const SceneNodeDef* b) { return a->z < b->z; });
        auto firstNonNegative = std::find_if(order.begin(), order.end(), [](auto* c) { return c->z >= 0; });
        for (auto it = order.begin(); it != firstNonNegative; ++it)
            drawTree(**it, self);
        drawOwnContent(node, size, self);
        for (auto it = firstNonNegative; it != order.end(); ++it)
            drawTree(**it, self);
        cairo_restore(cr_);
    }

private:
    // A label's size follows its text and area, as in the game.
    Size contentSize(const SceneNodeDef& node) {
        // Text comes before the size test, so a size set on a text node is not used. A picture
        // without a size takes its pixel dimensions, and a plain node without one is 0 by 0, which
        // makes its anchor irrelevant.
        if (node.kind == SceneNodeKind::Text) return textSize(node);
        if (node.size) return *node.size;
        if (pictured(node)) {
            cairo_surface_t* picture = load(node.picture);
            return {float(cairo_image_surface_get_width(picture)),
                    float(cairo_image_surface_get_height(picture))};
        }
        return {0, 0};
    }

    static bool pictured(const SceneNodeDef& node) {
        return node.kind == SceneNodeKind::Sprite || node.kind == SceneNodeKind::Progress;
    }

    // Node space to parent space with y up and clockwise-positive rotation, as the engine does it.
    void applyNodeTransform(const SceneNodeDef& node, Size size) {
        double rad = node.rotation * std::numbers::pi / 180.0;
        double c = std::cos(rad), s = std::sin(rad);
        // The minus in b makes positive angles clockwise with y up: at 90 degrees a = 0 and b =
        // -scale.x, so the node's x axis points down.
        double a = c * node.scale.x, b = -s * node.scale.x, cc = s * node.scale.y, d = c * node.scale.y;
        // Without an anchor of its own a node keeps its class's: plain nodes (0, 0), the others the centre.
        engine::Vec2 anchor = node.anchor.value_or(
            node.kind == SceneNodeKind::Node ? engine::Vec2(0, 0) : engine::Vec2(0.5f, 0.5f));
        double ax = anchor.x * size.width, ay = anchor.y * size.height;
        cairo_matrix_t m;
        // The translation puts the anchor point on the node's position. With size 100 by 40,
        // anchor (0.5, 0.5), scale 2, no rotation and position (200, 100), it is (200 - 2 * 50,
        // 100 - 2 * 20) = (100, 60), and the centre (50, 20) lands on (200, 100).
        cairo_matrix_init(&m, a, b, cc, d, node.position.x - (a * ax + cc * ay),
                          node.position.y - (b * ax + d * ay));
        cairo_transform(cr_, &m);
    }

    void drawOwnContent(const SceneNodeDef& node, Size size, const Inherited& self) {
        if (pictured(node)) {
            cairo_surface_t* picture = tinted(node.picture, self);
            double pw = cairo_image_surface_get_width(picture), ph = cairo_image_surface_get_height(picture);
            cairo_save(cr_);
            if (node.kind == SceneNodeKind::Progress) {
                // The bar is revealed from the left: 25 percent of a width of 200 shows the first
                // 50 units. The clip is set before the flip and scale below because it is measured
                // in node units; the restore removes it.
                cairo_rectangle(cr_, 0, 0, size.width * node.percent / 100.0, size.height);
                cairo_clip(cr_);
            }
            // Pictures store their top row first; node space has y up.
            cairo_translate(cr_, 0, size.height);
            // Stretches the picture to the node's size and turns it upright: 64 by 32 pixels in a
            // 128 by 32 node scale by 2 and -1. The source is set after this because cairo ties it
            // to the transform in force at that moment.
            cairo_scale(cr_, size.width / pw, -size.height / ph);
            cairo_set_source_surface(cr_, picture, 0, 0);
            cairo_paint_with_alpha(cr_, self.opacity);
            cairo_restore(cr_);
        } else if (node.kind == SceneNodeKind::Text) {
            drawText(node, size, self);
        }
    }

    // The caller owns the layout and must unref it. Measuring and drawing both build it here, so
    // they agree on font and wrapping.
    PangoLayout* layoutFor(const SceneNodeDef& node) {
        PangoLayout* layout = pango_cairo_create_layout(cr_);
        PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans, WenQuanYi Micro Hei");
        // An absolute size is in device units rather than points, so fontSize is not changed by a
        // font resolution.
        pango_font_description_set_absolute_size(font, node.fontSize * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);
        // Without an area no width is set, so lines break only where the text itself breaks them.
        if (node.area) {
            pango_layout_set_width(layout, static_cast<int>(node.area->width * PANGO_SCALE));
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
            pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
        }
        pango_layout_set_text(layout, node.text.c_str(), -1);
        return layout;
    }

    // A given area is the size whatever the text needs; otherwise the text is laid out just to be
    // measured.
    Size textSize(const SceneNodeDef& node) {
        if (node.area) return *node.area;
        PangoLayout* layout = layoutFor(node);
        int w = 0, h = 0;
        pango_layout_get_pixel_size(layout, &w, &h);
        g_object_unref(layout);
        return {float(w), float(h)};
    }

    void drawText(const SceneNodeDef& node, Size size, const Inherited& self) {
        PangoLayout* layout = layoutFor(node);
        int w = 0, h = 0;
        pango_layout_get_pixel_size(layout, &w, &h);
        cairo_save(cr_);
        // Moves to the top edge and turns y down again, as otherwise the glyphs would be drawn
        // upside down.
        cairo_translate(cr_, 0, size.height);
        cairo_scale(cr_, 1, -1);
        cairo_set_source_rgba(cr_, self.r * node.textColor.r / 255.0, self.g * node.textColor.g / 255.0,
                              self.b * node.textColor.b / 255.0, self.opacity);
        // Centres the text vertically: 40 high in an area of 100 starts 30 down. Without an area
        // the heights are equal and it starts at 0; text taller than its area sticks out equally
        // above and below.
        cairo_move_to(cr_, 0, (size.height - h) / 2);
        pango_cairo_show_layout(cr_, layout);
        cairo_restore(cr_);
        g_object_unref(layout);
    }

    // The returned pointer belongs to pictures_ and stays valid as long as the painter does, so
    // callers must not destroy it. A name that is not found throws.
    cairo_surface_t* load(const std::string& name) {
        auto it = pictures_.find(name);
        if (it != pictures_.end()) return it->second.get();
        std::string path = findAsset(root_, name);
        if (path.empty()) throw AssetError("preview: no picture \"" + name + "\" under " + root_);
        return pictures_.emplace(name, Surface(loadWholePicture(path).release())).first->second.get();
    }

    // The picture multiplied by the cascaded colour, as the engine tints it.
    cairo_surface_t* tinted(const std::string& name, const Inherited& self) {
        cairo_surface_t* picture = load(name);
        // The exact comparison is sound because a colour of 255 gives 255 / 255.0, exactly 1.
        // Untinted pictures are then used without a copy.
        if (self.r == 1 && self.g == 1 && self.b == 1) return picture;
        int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
        Surface copy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
        // The two surfaces may pad their rows differently, so each is stepped by its own stride.
        int from = cairo_image_surface_get_stride(picture), to = cairo_image_surface_get_stride(copy.get());
        const unsigned char* src = cairo_image_surface_get_data(picture);
        unsigned char* dst = cairo_image_surface_get_data(copy.get());
        const double factor[4] = {self.b, self.g, self.r, 1};  // ARGB32 little-endian: B, G, R, A
        // x counts bytes, so x % 4 picks the channel's factor, and alpha is kept. Adding 0.5
        // rounds to nearest: 101 at factor 0.5 is 50.5 and becomes 51.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w * 4; ++x)
                dst[y * to + x] = static_cast<unsigned char>(src[y * from + x] * factor[x % 4] + 0.5);
        // Cairo has to be told that the pixels were written directly, past its own drawing calls.
        cairo_surface_mark_dirty(copy.get());
        // Keeps the copy alive after returning, as the caller gets a plain pointer. Growth of the
        // vector moves the owners, not the surfaces.
        scratch_.push_back(std::move(copy));
        return scratch_.back().get();
    }

    cairo_t* cr_;
    std::string root_;
    std::map<std::string, Surface> pictures_;
    std::vector<Surface> scratch_;
};

}  // namespace

std::string renderPreview(const PreviewRequest& request) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, request.width, request.height));
    cairo_t* cr = cairo_create(surface.get());
    // A neutral backdrop makes transparent parts of a foreground document visible.
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
    cairo_paint(cr);
    // The design's y axis points up.
    cairo_translate(cr, 0, request.height);
    // With a height of 600, design y 0 falls on the bottom edge and y 600 on the top.
    cairo_scale(cr, 1, -1);
    PreviewPainter painter(cr, request.assetRoot);
    for (const auto& path : request.documents) {
        auto scene = readSceneSource(path);
        // A copy, because applyTimeline changes the nodes it is given.
        engine::SceneNodeDef root = scene->root;
        // A negative frame stands for the end of the timeline, which may differ between documents.
        // A document without a timeline is drawn as its nodes state.
        if (const auto& timeline = scene->timeline)
            applyTimeline(root, *timeline, float(request.frame < 0 ? timeline->duration : request.frame));
        painter.drawTree(root, {});
    }
    // Drawing is finished, so the context can go; the surface has its own owner and is still there
    // to be encoded.
    cairo_destroy(cr);
    return plainPngBytes(surface.get(), "preview");
}

}  // namespace assetgen
