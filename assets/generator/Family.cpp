/*
 * Draws one picture of a family described by a JSON file, in which each entry of "pictures" is
 * combined with each item and the output's file name selects the one pair to draw. The whole
 * description is checked first, down to filling in each template for each item, so one mistake
 * stops every picture. The chosen pair's templates are then filled in, parsed by librsvg and
 * layered with cairo, and the result is returned as PNG bytes: the full canvas, a crop of it, or a
 * square tile with the drawing inside a frame.
 */
#include "assets/generator/Family.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>

#include "assets/generator/Files.h"
#include "assets/generator/Json.h"
#include "assets/generator/Owned.h"
#include "assets/generator/Picture.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

using Surface = Owned<cairo_surface_t, cairo_surface_destroy>;
using Cairo = Owned<cairo_t, cairo_destroy>;
using Object = Owned<void, g_object_unref>;

using Values = std::vector<std::pair<std::string, std::string>>;

// Held in doubles because scaled offsets and crops need not fall on whole pixels.
struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
};

// The template's text with every {{key}} replaced by the item's value; `used` collects the keys.
std::string fillIn(const std::string& path, const Values& values, std::set<std::string>& used) {
    std::string text = readFile(path), out;
    std::size_t at = 0;
    while (true) {
        // For "a{{n}}b" with n = 3, open is 1 and close is 4, the key is the one character between
        // them, and the search goes on from 6, giving "a3b". Inserted text is not searched again,
        // so braces inside a value stay as they are.
        std::size_t open = text.find("{{", at);
        if (open == std::string::npos) break;
        std::size_t close = text.find("}}", open);
        if (close == std::string::npos) throw AssetError(path + ": \"{{\" without \"}}\"");
        std::string key = text.substr(open + 2, close - open - 2);
        // The first match wins. valuesFor relies on this to let a picture's fixed values override
        // the item's.
        auto value =
            std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == key; });
        if (value == values.end()) throw AssetError(path + ": the item gives no value for {{" + key + "}}");
        used.insert(key);
        out.append(text, at, open - at).append(value->second);
        at = close + 2;
    }
    return out.append(text, at);
}

// A filled-in template ready to draw; its hrefs resolve beside the template file.
Object openSvg(const std::string& path, const std::string& text) {
    GError* error = nullptr;
    // GLib does not copy the text, so it must stay alive until the synchronous parse below has
    // finished. A temporary passed by the caller lives long enough.
    Object stream(
        g_memory_input_stream_new_from_data(text.data(), static_cast<gssize>(text.size()), nullptr));
    Object base(g_file_new_for_path(fs::absolute(path).c_str()));
    Object handle(rsvg_handle_new_from_stream_sync(G_INPUT_STREAM(stream.get()), G_FILE(base.get()),
                                                   RSVG_HANDLE_FLAGS_NONE, nullptr, &error));
    if (!handle) {
        std::string message = error ? error->message : "cannot be read";
        if (error) g_error_free(error);
        throw AssetError(path + ": " + message);
    }
    // This fixes how physical units convert: 1in or 72pt becomes 96 pixels.
    rsvg_handle_set_dpi(static_cast<RsvgHandle*>(handle.get()), 96);
    return handle;
}

// The template's own size in pixels.
std::pair<double, double> sizeOf(const Object& handle, const std::string& path) {
    double width = 0, height = 0;
    // A size in percent cannot be turned into pixels without a viewport, so it is refused here
    // together with sizes under one pixel.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(static_cast<RsvgHandle*>(handle.get()), &width, &height) ||
        width < 1 || height < 1)
        throw AssetError(path + ": the <svg> element needs a width and a height in pixels");
    return {width, height};
}

// The viewport is in the context's current coordinates, so a translation, scale or clip set
// beforehand applies to it. The document is scaled to fit the viewport with its proportions kept.
void draw(const Object& handle, const std::string& path, cairo_t* cr, Rect viewport) {
    GError* error = nullptr;
    RsvgRectangle box{viewport.x, viewport.y, viewport.width, viewport.height};
    if (!rsvg_handle_render_document(static_cast<RsvgHandle*>(handle.get()), cr, &box, &error)) {
        std::string message = error ? error->message : "cannot be drawn";
        if (error) g_error_free(error);
        throw AssetError(path + ": " + message);
    }
}

// The smallest rectangle holding every pixel that shows (alpha above a faint fringe).
Rect visibleArea(cairo_surface_t* surface, const std::string& what) {
    // Cairo may still hold pending drawing; it must be flushed before the pixels are read
    // directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The box starts inside out, so right is still -1 if no pixel passes the test.
    int left = w, top = h, right = -1, bottom = -1;
    // Rows are stride bytes apart, which can be more than w * 4. Each pixel is a native-endian
    // 32-bit word with alpha in its top byte, so the shift yields 0 to 255 on either byte order,
    // and an alpha of 9 is the lowest that counts.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((reinterpret_cast<const uint32_t*>(data + y * stride)[x] >> 24) > 8) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0) throw AssetError(what + ": the tile's drawing shows nothing");
    // Both edges are inclusive, hence the + 1: left 10 and right 19 make a width of 10.
    return {double(left), double(top), double(right - left + 1), double(bottom - top + 1)};
}

// What the pictures share: the folder that template paths start from, the values of each item, and
// the union of the keys the items spell out, kept to find keys that no template uses.
struct Recipe {
    std::string folder;
    std::vector<Values> items;
    std::set<std::string> itemKeys;
};

// Replaces the first {n} only: "button_{n}.png" with 3 gives "button_3.png". A pattern without {n}
// yields the same name for each item, which the duplicate check rejects unless all items but one
// are skipped.
std::string nameFor(std::string pattern, int n) {
    if (auto at = pattern.find("{n}"); at != std::string::npos) pattern.replace(at, 3, std::to_string(n));
    return pattern;
}

std::string numberText(const rapidjson::Value& v) {
    if (v.IsInt()) return std::to_string(v.GetInt());
    // std::to_string writes six decimals, so 1.500000 is trimmed to "1.5", and 2.000000 first to
    // "2." and then to "2".
    std::string text = std::to_string(v.GetDouble());
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

Recipe readItems(JsonObject& root, const std::string& source) {
    Recipe recipe;
    recipe.folder = fs::path(source).parent_path().string();
    const auto& items = root.require("items");
    if (!items.IsArray() || items.Empty()) root.fail("\"items\" must be a list of objects");
    for (rapidjson::SizeType i = 0; i < items.Size(); ++i) {
        std::string where = root.where() + "/items[" + std::to_string(i) + "]";
        if (!items[i].IsObject()) throw AssetError(where + ": must be an object");
        // Items are numbered from 1. The number goes in first, so it wins over an "n" that the
        // item itself defines.
        Values values{{"n", std::to_string(i + 1)}};
        for (auto it = items[i].MemberBegin(); it != items[i].MemberEnd(); ++it) {
            std::string key(it->name.GetString(), it->name.GetStringLength());
            if (it->value.IsString())
                values.emplace_back(key, std::string(it->value.GetString(), it->value.GetStringLength()));
            else if (it->value.IsNumber())
                values.emplace_back(key, numberText(it->value));
            else
                throw AssetError(where + ": \"" + key + "\" must be a string or a number");
            recipe.itemKeys.insert(key);
        }
        recipe.items.push_back(std::move(values));
    }
    return recipe;
}

}  // namespace

// Returns the PNG bytes and writes no file; `output` serves for its file name and for messages.
// `inputs` is replaced only once the wanted picture has been found, so a failed check leaves it
// untouched.
std::string drawFamilyPicture(const std::string& source, const std::string& output,
                              std::vector<std::string>& inputs) {
    auto json = loadJsonFile(source);
    JsonObject root(json, source);
    Recipe recipe = readItems(root, source);
    const auto& pictures = root.require("pictures");
    if (!pictures.IsArray() || pictures.Empty()) root.fail("\"pictures\" must be a list of objects");
    root.rejectUnknown();

    // Every entry is checked, so a mistake in one fails every picture of the family.
    struct Entry {
        std::string name;
        // Template paths in drawing order: later ones cover earlier ones.
        std::vector<std::string> draws;
        std::vector<std::pair<double, double>> at;  // where each template's top left lies on the canvas
        // Item numbers, counted from 1, for which this entry makes no picture.
        std::set<int> skip;
        double scale = 1;
        // The side of the square tile in pixels; 0 means the picture is not a tile and has no
        // frame.
        int tile = 0;
        std::string frame;
        // In the canvas's unscaled units; it is multiplied by the scale when drawn.
        std::optional<Rect> crop;
        Values values;  // fixed values of this picture, over the item's
    };
    std::vector<Entry> entries;
    std::set<std::string> names;
    // Only the file name is compared, so the output's directory plays no part in the choice.
    const std::string wanted = fs::path(output).filename().string();
    for (rapidjson::SizeType i = 0; i < pictures.Size(); ++i) {
        JsonObject p(pictures[i], source + "/pictures[" + std::to_string(i) + "]");
        Entry e;
        e.name = p.string("name");
        const auto& draws = p.require("draws");
        if (!draws.IsArray() || draws.Empty()) p.fail("\"draws\" must be a list of templates");
        for (rapidjson::SizeType d = 0; d < draws.Size(); ++d) {
            std::string file;
            std::pair<double, double> at{0, 0};
            if (draws[d].IsString()) {
                file = draws[d].GetString();
            } else {
                JsonObject layer(draws[d], p.where() + "/draws[" + std::to_string(d) + "]");
                file = layer.string("file");
                at = layer.pair("at", at);
                layer.rejectUnknown();
            }
            // Paths are taken from the family file's folder, and "a/../b.svg" is shortened to
            // "b.svg" without looking at the disk.
            e.draws.push_back((fs::path(recipe.folder) / file).lexically_normal().string());
            e.at.push_back(at);
        }
        if (const auto* skip = p.get("skip")) {
            if (!skip->IsArray()) p.fail("\"skip\" must be a list of item numbers");
            for (const auto& n : skip->GetArray()) {
                if (!n.IsInt()) p.fail("\"skip\" must be a list of item numbers");
                e.skip.insert(n.GetInt());
            }
        }
        if (const auto* fixed = p.get("values")) {
            if (!fixed->IsObject()) p.fail("\"values\" must be an object of strings");
            for (auto it = fixed->MemberBegin(); it != fixed->MemberEnd(); ++it) {
                if (!it->value.IsString()) p.fail("\"values\" must be an object of strings");
                e.values.emplace_back(it->name.GetString(), it->value.GetString());
            }
        }
        e.scale = p.number("scale", 1);
        if (e.scale <= 0) p.fail("\"scale\" must be above 0");
        if (const auto* crop = p.get("crop")) {
            if (!crop->IsArray() || crop->Size() != 4 ||
                !std::all_of(crop->Begin(), crop->End(), [](auto& v) { return v.IsNumber(); }))
                p.fail("\"crop\" must be [x, y, width, height]");
            e.crop = Rect{(*crop)[0].GetDouble(), (*crop)[1].GetDouble(), (*crop)[2].GetDouble(),
                          (*crop)[3].GetDouble()};
        }
        if (const auto* tile = p.get("tile")) {
            JsonObject t(*tile, p.where() + "/tile");
            e.tile = t.integer("size", 0);
            if (e.tile < 1) t.fail("\"size\" must be at least 1");
            e.frame = (fs::path(recipe.folder) / t.string("frame")).lexically_normal().string();
            t.rejectUnknown();
        }
        p.rejectUnknown();
        // Names must be unique across all entries, compared by file name alone, because the file
        // name is all that later selects the picture. Skipped items claim no name.
        for (int n = 1; n <= int(recipe.items.size()); ++n)
            if (!e.skip.count(n) && !names.insert(fs::path(nameFor(e.name, n)).filename().string()).second)
                p.fail("two pictures are called \"" + nameFor(e.name, n) + "\"");
        entries.push_back(std::move(e));
    }

    // Each template is filled in for every item, so a placeholder without a value or an item value
    // that no template uses (usually a typo) fails the whole family.
    auto valuesFor = [&](const Entry& e, int n) {
        // The fixed values go first so that fillIn finds them first: with a fixed "color" of red
        // and an item's of blue, the template gets red.
        Values values = e.values;
        values.insert(values.end(), recipe.items[n - 1].begin(), recipe.items[n - 1].end());
        return values;
    };
    auto templatesOf = [](const Entry& e) {
        std::vector<std::string> all = e.draws;
        if (!e.frame.empty()) all.push_back(e.frame);
        return all;
    };
    std::set<std::string> used{"n"};
    // Skipped items are filled in too, so even they need a value for each placeholder. The texts
    // are thrown away; only the errors and the collected keys matter.
    for (const auto& e : entries)
        for (int n = 1; n <= int(recipe.items.size()); ++n)
            for (const auto& t : templatesOf(e))
                fillIn(t, valuesFor(e, n), used);
    for (const auto& key : recipe.itemKeys)
        if (!used.count(key)) throw AssetError(source + ": no template uses the item value \"" + key + "\"");

    for (const auto& e : entries)
        for (int n = 1; n <= int(recipe.items.size()); ++n) {
            // At most one pair gets past this test, since the names were checked to be unique.
            if (e.skip.count(n) || fs::path(nameFor(e.name, n)).filename().string() != wanted) continue;
            const Values values = valuesFor(e, n);
            // The files the picture is made from: the family file, its templates including the
            // frame, and whatever svgParts reports for each of them.
            inputs = {fs::absolute(source).string()};
            for (const auto& t : templatesOf(e)) {
                inputs.push_back(fs::absolute(t).string());
                for (const auto& part : svgParts(t))
                    inputs.push_back(part);
            }
            // fillIn needs a set to collect into, but the check for unused keys is already done.
            std::set<std::string> ignored;
            std::vector<Object> layers;
            for (const auto& d : e.draws)
                layers.push_back(openSvg(d, fillIn(d, values, ignored)));
            // The first template sets the canvas; the others keep their own size at their place on it.
            const double scale = e.scale;
            auto [width, height] = sizeOf(layers.front(), e.draws.front());
            // Rounded up so that a fractional last row or column is kept: 33 at scale 0.5 is 16.5,
            // giving 17 pixels.
            PixelSize size{int(std::ceil(width * scale)), int(std::ceil(height * scale))};
            // Draws in scaled canvas coordinates, places and sizes alike: at scale 2, a layer at
            // (10, 20) lands on (20, 40). Callers move or scale the context first to choose which
            // part ends up where.
            auto drawLayers = [&](cairo_t* cr) {
                for (std::size_t i = 0; i < layers.size(); ++i) {
                    auto [w, h] = sizeOf(layers[i], e.draws[i]);
                    draw(layers[i], e.draws[i], cr,
                         {e.at[i].first * scale, e.at[i].second * scale, w * scale, h * scale});
                }
            };
            std::optional<Rect> crop;
            if (e.crop)
                crop =
                    Rect{e.crop->x * scale, e.crop->y * scale, e.crop->width * scale, e.crop->height * scale};
            if (!e.tile) {
                // A cropped picture is that part of the canvas.
                Rect part = crop.value_or(Rect{0, 0, double(size.width), double(size.height)});
                Surface picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(std::ceil(part.width)),
                                                           int(std::ceil(part.height))));
                Cairo cr(cairo_create(picture.get()));
                // Moves the crop's corner to the surface's origin. With part.x = 40, canvas column
                // 40 becomes column 0, and what falls outside the surface is dropped.
                cairo_translate(cr.get(), -part.x, -part.y);
                drawLayers(cr.get());
                cairo_surface_flush(picture.get());
                return pngBytes(picture.get(), output);
            }
            Rect area;
            // A given crop decides the area even where it has empty margins; otherwise the drawing
            // is measured.
            if (crop) {
                area = *crop;
            } else {
                // This canvas serves only to find the visible area. The temporary context is
                // destroyed at the end of the drawing statement, before the pixels are read.
                Surface canvas(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.width, size.height));
                drawLayers(Cairo(cairo_create(canvas.get())).get());
                area = visibleArea(canvas.get(), output);
            }
            Surface tile(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, e.tile, e.tile));
            Cairo cr(cairo_create(tile.get()));
            // The frame goes down first so that the drawing lies on top of it.
            draw(openSvg(e.frame, fillIn(e.frame, values, ignored)), e.frame, cr.get(),
                 {0, 0, double(e.tile), double(e.tile)});
            // The drawing, redrawn as vectors, fills the frame's inner square keeping its proportions.
            const double fit = e.tile * 0.8 / std::max(area.width, area.height);
            // Centres the fitted drawing. For a tile of 100 and an area of 40 × 20, fit is 80 / 40
            // = 2, the drawing becomes 80 × 40, and the offsets are 10 and 30.
            cairo_translate(cr.get(), (e.tile - area.width * fit) / 2, (e.tile - area.height * fit) / 2);
            cairo_scale(cr.get(), fit, fit);
            // The clip is set while the origin is still the area's corner, so it covers exactly
            // the area. Without it, parts of the layers outside a crop would show on the frame.
            cairo_rectangle(cr.get(), 0, 0, area.width, area.height);
            cairo_clip(cr.get());
            // Cairo applies the latest transform first: a point is moved by the area's corner,
            // then scaled by fit, then centred. Changing the order of these calls would misplace
            // the drawing.
            cairo_translate(cr.get(), -area.x, -area.y);
            drawLayers(cr.get());
            cairo_surface_flush(tile.get());
            return pngBytes(tile.get(), output);
        }
    // Also reached when the name belongs only to an item that its entry skips.
    throw AssetError(source + ": the family makes no picture called \"" + wanted + "\"");
}

}  // namespace assetgen
