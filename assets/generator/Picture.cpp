/*
 * Turns SVG sources into PNG bytes: the SVG is checked for words, drawn by librsvg onto a new
 * cairo surface, and encoded from there. A file and SVG text held in memory share one drawing step
 * and differ in how they are checked and loaded; for a file the check also walks the SVGs it
 * refers to. That same walk yields the list of parts that a dependency file can name. A picture at
 * its own size goes through the trimming encoder, while one at a requested size is encoded whole.
 */
#include "assets/generator/Picture.h"

#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>

#include "assets/generator/Files.h"
#include "assets/generator/Json.h"
#include "assets/generator/TrimmedPicture.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

using Handle = Owned<RsvgHandle, g_object_unref>;

// cairo hands over the PNG in chunks, in order, so each is appended; `closure` is the string
// plainPngBytes passes in.
cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Takes over the GError: its text is copied before it is freed, since the exception outlives it.
// Null is allowed and gives a general message.
[[noreturn]] void failWith(const std::string& path, GError* error) {
    std::string message = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    throw AssetError(path + ": " + message);
}

}  // namespace

PixelSize parsePixelSize(const std::string& text) {
    PixelSize size;
    char end = 0;
    // The trailing %c catches leftovers: "64x48" converts two fields and passes, "64x48px"
    // converts three and is refused.
    if (std::sscanf(text.c_str(), "%dx%d%c", &size.width, &size.height, &end) != 2 || size.width < 1 ||
        size.height < 1)
        throw AssetError("--size takes WIDTHxHEIGHT, both at least 1: \"" + text + "\"");
    return size;
}

namespace {

SvgSurface drawHandle(RsvgHandle* handle, const std::string& what, std::optional<PixelSize> size) {
    GError* error = nullptr;
    rsvg_handle_set_dpi(handle, 96);
    double width = 0, height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) || width < 1 || height < 1)
        throw AssetError(what + ": the <svg> element needs a width and a height in pixels");
    // A fractional size is rounded up so that the last partial pixel has room: a width of 100.2
    // gives a surface 101 wide.
    int w = size ? size->width : static_cast<int>(std::ceil(width));
    int h = size ? size->height : static_cast<int>(std::ceil(height));

    SvgSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    Cairo cr(cairo_create(surface.get()));
    RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
    if (!rsvg_handle_render_document(handle, cr.get(), &viewport, &error)) failWith(what, error);
    cairo_surface_flush(surface.get());
    return surface;
}

}  // namespace

// Searches the raw text, not parsed XML, so a font-family with no words beside it, even in an XML
// comment, is enough to be refused.
void rejectSvgWords(const std::string& svg, const std::string& what) {
    // Words in an SVG are drawn in whatever font this machine has, in one language only.
    static const std::regex words(R"re(<\s*(text|tspan|textPath)[\s>/]|font-family)re");
    std::smatch found;
    if (std::regex_search(svg, found, words))
        throw AssetError(
            what + ": draws words (\"" + found[0].str() +
            "\"): words come from a words recipe (NAME.words.json), in each language's house font");
}

SvgSurface drawSvg(const std::string& svgPath, std::optional<PixelSize> size) {
    svgParts(svgPath);  // refuses words in the SVG and in every SVG it draws
    GError* error = nullptr;
    Handle handle(rsvg_handle_new_from_file(svgPath.c_str(), &error));
    if (!handle) failWith(svgPath, error);
    return drawHandle(handle.get(), svgPath, size);
}

std::string renderSvg(const std::string& svgPath, std::optional<PixelSize> size) {
    SvgSurface drawn = drawSvg(svgPath, size);
    return size ? plainPngBytes(drawn.get(), svgPath) : pngBytes(drawn.get(), svgPath);
}

std::string renderSvgText(const std::string& svg, const std::string& what) {
    rejectSvgWords(svg, what);
    GError* error = nullptr;
    Handle handle(rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error));
    if (!handle) failWith(what, error);
    return pngBytes(drawHandle(handle.get(), what, std::nullopt).get(), what);
}

std::string pngBytes(cairo_surface_t* surface, const std::string& what) {
    return trimmedPngBytes(surface, what);
}

std::string plainPngBytes(cairo_surface_t* surface, const std::string& what) {
    std::string png;
    if (cairo_surface_write_to_png_stream(surface, appendToString, &png) != CAIRO_STATUS_SUCCESS)
        throw AssetError(what + ": PNG encoding failed");
    return png;
}

// Walks the references with a stack. `seen` holds normalised paths, so a part drawn twice is
// listed once and SVGs that draw each other still end the walk. The starting file is not in the
// result unless an SVG refers back to it.
std::vector<std::string> svgParts(const std::string& svgPath) {
    // At least one character must come before any "#", so href="#star", which points into the same
    // file, does not match, while "shapes.svg#star" yields "shapes.svg".
    static const std::regex href(R"re(href\s*=\s*"([^"#]+\.(svg|png|jpe?g))(#[^"]*)?")re");
    std::vector<std::string> parts;
    std::set<std::string> seen;
    std::vector<fs::path> queue{fs::absolute(svgPath)};
    while (!queue.empty()) {
        fs::path current = queue.back();
        queue.pop_back();
        std::string text = readFile(current.string());
        if (current.extension() == ".svg") rejectSvgWords(text, current.string());
        for (std::sregex_iterator it(text.begin(), text.end(), href), end; it != end; ++it) {
            // Names are relative to the SVG that holds them, not to the first one: "../b.svg"
            // inside /art/x/a.svg becomes /art/b.svg.
            fs::path part = (current.parent_path() / (*it)[1].str()).lexically_normal();
            if (seen.insert(part.string()).second) {
                parts.push_back(part.string());
                if (part.extension() == ".svg") queue.push_back(part);
            }
        }
    }
    return parts;
}

std::string depfileText(const std::string& output, const std::vector<std::string>& inputs) {
    auto escape = [](const std::string& path) {
        std::string out;
        for (char c : path) {
            // An unescaped space would end the name and "#" would start a comment.
            if (c == ' ' || c == '#' || c == '\\') out += '\\';
            out += c;
        }
        return out;
    };
    std::string text = escape(output) + ":";
    for (const auto& input : inputs)
        text += " " + escape(input);
    return text + "\n";
}

}  // namespace assetgen
