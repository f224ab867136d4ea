#pragma once
// Pictures: an SVG source drawn with librsvg on cairo, written as a PNG at the SVG's own size or at one
// asked for.
#include <cairo.h>

#include <optional>
#include <string>
#include <vector>

#include "assets/generator/Owned.h"

namespace assetgen {

using SvgSurface = Owned<cairo_surface_t, cairo_surface_destroy>;
using Cairo = Owned<cairo_t, cairo_destroy>;

struct PixelSize {
    int width = 0, height = 0;
};

// "WxH", both at least 1; throws AssetError otherwise.
PixelSize parsePixelSize(const std::string& text);

// An SVG drawn on a fresh surface of the SVG's own size, or fitted into the size asked for.
SvgSurface drawSvg(const std::string& svgPath, std::optional<PixelSize> size = std::nullopt);

// The PNG bytes of a drawn game picture, stored trimmed to its visible pixels (TrimmedPicture.h);
// `what` names it in messages.
std::string pngBytes(cairo_surface_t* surface, const std::string& what);
// The PNG bytes of a drawn surface as it is (previews, the desktop icon).
std::string plainPngBytes(cairo_surface_t* surface, const std::string& what);

// The PNG bytes of an SVG. Only `width` and `height` of the SVG decide the size, so a source states it;
// a picture drawn at another size (the desktop icon's sizes) is the drawing fitted into that size, and
// is not trimmed.
std::string renderSvg(const std::string& svgPath, std::optional<PixelSize> size = std::nullopt);
// The same for SVG text made by a generator step, at its own size; `what` names it in messages.
std::string renderSvgText(const std::string& svg, const std::string& what);

// Throws when an SVG's text draws words (<text>, <tspan>, <textPath> or a font-family): pictures with
// words come from words recipes, so that every language is drawn in its own house font.
void rejectSvgWords(const std::string& svg, const std::string& what);

// The files an SVG draws through <image href="…"> or <use href="….svg#id"> (other SVGs, followed
// recursively, and PNG or JPEG art): the build regenerates the picture when one of them changes.
// The SVG and every SVG it draws are refused if they draw words (rejectSvgWords).
std::vector<std::string> svgParts(const std::string& svgPath);

// A make-style dependency file naming `output`'s inputs.
std::string depfileText(const std::string& output, const std::vector<std::string>& inputs);

}  // namespace assetgen
