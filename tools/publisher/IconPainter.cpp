#include "IconPainter.h"

#include <cairo.h>

#include <cmath>
#include <cstdint>

namespace publisher {

namespace {
struct Rgb {
    double r, g, b;
};

// The colour moved `lighten` of the way towards white.
Rgb shade(uint32_t rgb, double lighten) {
    // A channel is scaled to 0..1, then closes `lighten` of its gap to 1: 0x4F is 0.31, and with
    // 0.35 it becomes 0.31 + 0.69 × 0.35 = 0.55.
    auto channel = [&](int shift) {
        double c = ((rgb >> shift) & 0xff) / 255.0;
        return c + (1 - c) * lighten;
    };
    return {channel(16), channel(8), channel(0)};
}

void roundedSquare(cairo_t* cr, double size, double radius) {
    // Cairo joins each arc to the end of the one before with a straight line, so four corner arcs
    // draw the sides as well. Angles grow clockwise because y points down.
    cairo_new_sub_path(cr);
    cairo_arc(cr, size - radius, radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, size - radius, size - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, radius, size - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, radius, radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// The shape's outline in a unit square centred on the origin (radius about 1).
void shapePath(cairo_t* cr, IconShape shape) {
    switch (shape) {
        case IconShape::Circle:
            cairo_arc(cr, 0, 0, 0.9, 0, 2 * M_PI);
            break;
        case IconShape::Star:
            // Ten corners, 36 degrees apart from the top, alternate between radius 1 and 0.45,
            // which makes five points.
            for (int i = 0; i < 10; ++i) {
                double r = i % 2 ? 0.45 : 1.0, a = -M_PI / 2 + i * M_PI / 5;
                cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
            }
            cairo_close_path(cr);
            break;
        case IconShape::Heart:
            cairo_move_to(cr, 0, 0.9);
            cairo_curve_to(cr, -1.2, 0.1, -0.7, -1.0, 0, -0.4);
            cairo_curve_to(cr, 0.7, -1.0, 1.2, 0.1, 0, 0.9);
            break;
        case IconShape::Flower:
            for (int i = 0; i < 6; ++i) {
                double a = i * M_PI / 3;
                // Without a new sub-path cairo would draw a line from the end of the last petal to
                // the start of this one.
                cairo_new_sub_path(cr);
                cairo_arc(cr, 0.5 * std::cos(a), 0.5 * std::sin(a), 0.42, 0, 2 * M_PI);
            }
            break;
        case IconShape::Drop:
            cairo_move_to(cr, 0, -1);
            cairo_curve_to(cr, 0.5, -0.3, 0.8, 0.1, 0.8, 0.35);
            // The curve before ends at (0.8, 0.35), exactly where this half circle starts; it runs
            // through the bottom to (-0.8, 0.35), where the next curve takes over.
            cairo_arc(cr, 0, 0.35, 0.8, 0, M_PI);
            cairo_curve_to(cr, -0.8, 0.1, -0.5, -0.3, 0, -1);
            break;
        case IconShape::Moon:
            // The outer arc runs from 54 to 306 degrees by way of the left side, and the inner one
            // returns against it. At mid-height the crescent spans x from -0.9 to -0.35.
            cairo_arc(cr, 0, 0, 0.9, M_PI * 0.3, M_PI * 1.7);
            cairo_arc_negative(cr, 0.35, 0, 0.7, M_PI * 1.55, M_PI * 0.45);
            cairo_close_path(cr);
            break;
        case IconShape::Diamond:
            cairo_move_to(cr, 0, -1);
            cairo_line_to(cr, 0.75, 0);
            cairo_line_to(cr, 0, 1);
            cairo_line_to(cr, -0.75, 0);
            cairo_close_path(cr);
            break;
        case IconShape::Cloud:
            cairo_arc(cr, -0.45, 0.15, 0.45, 0, 2 * M_PI);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0.1, -0.15, 0.55, 0, 2 * M_PI);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0.55, 0.2, 0.4, 0, 2 * M_PI);
            break;
    }
}

// Cairo hands over the PNG in pieces, so each is appended; `out` must be the std::string given to
// the write call.
cairo_status_t appendBytes(void* out, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// PNG chunk checksums (CRC-32 of the type and data).
std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xffffffffu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        // The mask is all ones when the low bit is set and zero otherwise, so the polynomial is
        // applied without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its numbers high byte first: 50000 is 0x0000C350 and becomes 00 00 C3 50.
std::string bigEndian(std::uint32_t value) {
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// The length counts the data alone, while the checksum covers the type too. Empty data is valid
// and gives length 0.
std::string chunk(const std::string& type, const std::string& data) {
    return bigEndian(std::uint32_t(data.size())) + type + data + bigEndian(crc32(type + data));
}
}  // namespace

std::string hugePicture() {
    constexpr std::uint32_t kSide = 50000;
    // The explicit lengths here and below keep the zero bytes, at which a plain C string would
    // end.
    std::string header = bigEndian(kSide) + bigEndian(kSide) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
           chunk("IDAT", std::string("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9)) + chunk("IEND", "");
}

std::string placementBomb() {
    std::string header = bigEndian(1) + bigEndian(1) + std::string("\x08\x00\x00\x00\x00", 5);  // grey
    std::string claim = bigEndian(4096) + bigEndian(4096) + bigEndian(0) + bigEndian(0);
    // One row: filter 0 and one white pixel, in a stored deflate block.
    const std::string row("\x00\xff", 2);
    std::uint32_t a = 1, b = 0;
    for (unsigned char byte : row) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    std::string pixels = std::string("\x78\x01\x01\x02\x00\xfd\xff", 7) + row + bigEndian(b << 16 | a);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("plCe", claim) +
           chunk("IDAT", pixels) + chunk("IEND", "");
}

std::string paintIcon(const SampleApp& app, int size) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);

    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, size);
    Rgb top = shade(app.colour, 0.35), bottom = shade(app.colour, 0);
    cairo_pattern_add_color_stop_rgb(fill, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(fill, 1, bottom.r, bottom.g, bottom.b);
    roundedSquare(cr, size, size * 0.2);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);

    cairo_save(cr);
    cairo_translate(cr, size / 2.0, size * 0.46);
    // At size 160 one unit is 54.4 pixels around (80, 73.6), so a star's tip lands at y = 19.2.
    cairo_scale(cr, size * 0.34, size * 0.34);
    shapePath(cr, app.shape);
    // The path is not part of the state that cairo_restore() brings back: the shape keeps its
    // place while the text below is measured in plain pixels.
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);

    std::string initial = app.name.substr(0, 1);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size * 0.3);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, initial.c_str(), &extents);
    // The bearings are the offset from the pen to the ink, so taking them off centres the visible
    // letter. With size 160, width 20 and bearing 2 the pen goes to x = 68 and the ink covers 70
    // to 90.
    cairo_move_to(cr, (size - extents.width) / 2 - extents.x_bearing,
                  size * 0.46 - extents.height / 2 - extents.y_bearing);
    cairo_set_source_rgb(cr, bottom.r, bottom.g, bottom.b);
    cairo_show_text(cr, initial.c_str());

    std::string png;
    cairo_destroy(cr);
    cairo_surface_write_to_png_stream(surface, appendBytes, &png);
    cairo_surface_destroy(surface);
    return png;
}

}  // namespace publisher
