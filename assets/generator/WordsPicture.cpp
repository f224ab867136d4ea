/*
 * Draws one picture holding a text from a recipe on top of SVG art. A recipe crosses its texts
 * with its picture styles, and the file name of the wanted output selects one pairing. Rendering
 * and input listing both start from that same lookup, which reads the recipe afresh on each call,
 * so they agree on the art used. A lookup checks the whole recipe, so a mistake in one entry stops
 * the other pictures too.
 */
#include "assets/generator/WordsPicture.h"

#include <filesystem>
#include <map>

#include "assets/generator/Json.h"
#include "assets/generator/Picture.h"
#include "assets/generator/TextLayout.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

struct WordsText {
    std::string language;
    std::string text;
};

struct WordsStyle {
    std::string file;  // with "{key}"
    std::string art;   // relative to the recipe
    TextBox box;
    TextStyle style;
};

// One style joined with one text; unlike in WordsStyle, the art path here is already resolved
// against the recipe's folder.
struct WordsPicture {
    std::string where;  // names the text in errors
    std::string art;
    std::string text;
    TextBox box;
    TextStyle style;
};

const char* const kKeyMark = "{key}";

// The fallback goes through the same parser as a written value, so it must be a valid colour
// string too.
Colour colour(JsonObject& object, const char* key, const std::string& fallback) {
    Colour c;
    std::string text = object.string(key, fallback);
    if (!parseColour(text, c))
        object.fail(std::string("\"") + key + "\" must be \"#rrggbb\" or \"#rrggbbaa\"");
    return c;
}

WordsStyle readStyle(const rapidjson::Value& value, const std::string& where) {
    JsonObject object(value, where);
    WordsStyle s;
    s.file = object.string("file");
    // The name is later compared with the bare file name of the output, so a folder in it could
    // never match.
    if (s.file.find(kKeyMark) == std::string::npos || s.file.find('/') != std::string::npos ||
        fs::path(s.file).extension() != ".png")
        object.fail("\"file\" must be a PNG name holding {key}, without a folder");
    s.art = object.string("art");
    const rapidjson::Value& box = object.require("box");
    if (!box.IsArray() || box.Size() != 4) object.fail("\"box\" must be [x, y, width, height]");
    // Types are checked before GetDouble, which rapidjson allows only on numbers. The position may
    // be negative; only the size is restricted.
    for (const auto& n : box.GetArray())
        if (!n.IsNumber()) object.fail("\"box\" must be [x, y, width, height]");
    s.box = {box[0].GetDouble(), box[1].GetDouble(), box[2].GetDouble(), box[3].GetDouble()};
    if (s.box.width <= 0 || s.box.height <= 0) object.fail("\"box\" needs a positive width and height");
    s.style.fontSize = object.number("fontSize");
    if (s.style.fontSize <= 0) object.fail("\"fontSize\" must be positive");
    s.style.minFontSize = object.number("minFontSize", 0);
    if (s.style.minFontSize < 0 || s.style.minFontSize > s.style.fontSize)
        object.fail("\"minFontSize\" must be between 0 and \"fontSize\"");
    s.style.lines = object.integer("lines", 1);
    if (s.style.lines < 1) object.fail("\"lines\" must be at least 1");
    s.style.fill = colour(object, "fill", "#ffffff");
    // The default has zero alpha, and the width below defaults to 0, so a recipe asks for an
    // outline explicitly. The halo works alike.
    s.style.outline = colour(object, "outline", "#00000000");
    s.style.outlineWidth = object.number("outlineWidth", 0);
    if (s.style.outlineWidth < 0) object.fail("\"outlineWidth\" must not be negative");
    s.style.halo = colour(object, "halo", "#00000000");
    s.style.haloWidth = object.number("haloWidth", 0);
    if (s.style.haloWidth < 0) object.fail("\"haloWidth\" must not be negative");
    // Leaving the key out keeps the list empty, while writing an empty list is an error.
    if (const rapidjson::Value* fills = object.get("letterFills")) {
        if (!fills->IsArray() || fills->Empty()) object.fail("\"letterFills\" must be a list of colours");
        for (const auto& f : fills->GetArray()) {
            Colour c;
            if (!f.IsString() || !parseColour(f.GetString(), c))
                object.fail("\"letterFills\" must be a list of \"#rrggbb\" or \"#rrggbbaa\"");
            s.style.letterFills.push_back(c);
        }
    }
    object.rejectUnknown();
    return s;
}

std::map<std::string, WordsText> readTexts(const rapidjson::Value& value, const std::string& where) {
    if (!value.IsObject() || value.MemberCount() == 0)
        throw AssetError(where + ": must be an object of texts");
    std::map<std::string, WordsText> texts;
    for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it) {
        // Taking the length keeps a NUL inside the key, which the character check below then
        // refuses instead of cutting the key short.
        std::string key(it->name.GetString(), it->name.GetStringLength());
        JsonObject object(it->value, where + "." + key);
        // Keys become part of file names, so this set keeps out slashes, dots and upper case.
        if (key.empty() ||
            key.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos)
            object.fail("a key is lower-case letters, digits and _");
        WordsText text{object.string("lang"), object.string("text")};
        object.rejectUnknown();
        texts[key] = text;
    }
    return texts;
}

// The one (style, text) of the recipe that `output` names.
WordsPicture findPicture(const std::string& recipePath, const std::string& output) {
    // The document must outlive the loop below, because "pictures" refers into it; the result
    // holds copies.
    rapidjson::Document doc = loadJsonFile(recipePath);
    JsonObject recipe(doc, recipePath);
    auto texts = readTexts(recipe.require("texts"), recipePath + ": texts");
    const rapidjson::Value& pictures = recipe.require("pictures");
    if (!pictures.IsArray() || pictures.Empty()) recipe.fail("\"pictures\" must be a non-empty array");
    recipe.rejectUnknown();

    // The output's folder is ignored: "out/en/title_play.png" looks for "title_play.png", which
    // "title_{key}.png" gives for the key "play".
    std::string wanted = fs::path(output).filename().string();
    std::vector<WordsPicture> found;
    for (rapidjson::SizeType i = 0; i < pictures.Size(); ++i) {
        WordsStyle style = readStyle(pictures[i], recipePath + ": pictures[" + std::to_string(i) + "]");
        std::size_t mark = style.file.find(kKeyMark);
        for (const auto& [key, text] : texts) {
            std::string name = style.file;
            name.replace(mark, std::string(kKeyMark).size(), key);
            if (name != wanted) continue;
            // With the recipe "ui/words.json", the art "../art/button.svg" becomes
            // "art/button.svg".
            WordsPicture picture{recipePath + ": texts." + key + " (" + text.language + ") in " + name,
                                 (fs::path(recipePath).parent_path() / style.art).lexically_normal().string(),
                                 text.text, style.box, style.style};
            // Set on the picture's own copy, since the style is shared by all the texts.
            picture.style.language = text.language;
            found.push_back(std::move(picture));
        }
    }
    if (found.empty()) throw AssetError(recipePath + ": makes no picture named \"" + wanted + "\"");
    // Different styles can meet in one name: "{key}_a.png" with key "b" and "b_{key}.png" with key
    // "a" both give "b_a.png".
    if (found.size() > 1) throw AssetError(recipePath + ": two pictures are named \"" + wanted + "\"");
    return found.front();
}

}  // namespace

std::string renderWords(const std::string& recipePath, const std::string& output) {
    WordsPicture picture = findPicture(recipePath, output);
    SvgSurface surface = drawSvg(picture.art);
    Cairo cr(cairo_create(surface.get()));
    drawText(cr.get(), picture.text, picture.style, picture.box, picture.where);
    // Cairo may hold back drawing, so it is finished before the pixels are encoded.
    cairo_surface_flush(surface.get());
    return pngBytes(surface.get(), output);
}

// Lists the recipe, the art and the parts svgParts finds for that art, without drawing anything.
// It fails for the same unknown or ambiguous output names as renderWords.
std::vector<std::string> wordsInputs(const std::string& recipePath, const std::string& output) {
    WordsPicture picture = findPicture(recipePath, output);
    std::vector<std::string> inputs{fs::absolute(recipePath).string(), fs::absolute(picture.art).string()};
    for (const auto& part : svgParts(picture.art))
        inputs.push_back(part);
    return inputs;
}

}  // namespace assetgen
