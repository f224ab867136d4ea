// Picture decoding: formats, the size cap read from the header, damaged bytes, flips.
#include <SDL2/SDL_image.h>

#include <fstream>
#include <iterator>

#include "engine/core/Resources.h"
#include "engine/render/PictureHeader.h"
#include "tests/unit/engine/core/FailingFile.h"
#include "tests/unit/engine/render/RenderStage.h"

namespace engine::testing {
namespace {

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A 3 × 2 picture with a distinct colour in every pixel, one of them half transparent.
Image sample() {
    Image image(3, 2);
    image.setPixel(0, 0, {255, 0, 0, 255});
    image.setPixel(1, 0, {0, 255, 0, 255});
    image.setPixel(2, 0, {0, 0, 255, 255});
    image.setPixel(0, 1, {10, 20, 30, 128});
    image.setPixel(1, 1, {200, 100, 50, 255});
    image.setPixel(2, 1, {0, 0, 0, 0});
    return image;
}

TEST(ImageTest, DecodesPngExactlyAndJpegClosely) {
    TempDir dir;
    Image original = sample();
    ASSERT_TRUE(original.savePng(dir.file("a.png")));
    Image png;
    ASSERT_TRUE(Image::decode(readBytes(dir.file("a.png")), png));
    ASSERT_EQ(png.width(), 3);
    ASSERT_EQ(png.height(), 2);
    EXPECT_EQ(std::vector<uint8_t>(png.data(), png.data() + png.dataLength()),
              std::vector<uint8_t>(original.data(), original.data() + original.dataLength()));

    Image flat = solidImage(16, 8, {200, 40, 40, 255});
    ASSERT_TRUE(flat.saveToFile(dir.file("b.jpg")));
    Image jpeg;
    ASSERT_TRUE(Image::decode(readBytes(dir.file("b.jpg")), jpeg));
    EXPECT_EQ(jpeg.width(), 16);
    EXPECT_EQ(jpeg.height(), 8);
    EXPECT_TRUE(colorNear(jpeg.pixel(8, 4), {200, 40, 40, 255}, 6));
}

// PNGs come as palettes, plain colour or colour with alpha; each reads as the same RGBA pixels.
TEST(ImageTest, DecodesEveryPngLayoutToTheSamePixels) {
    TempDir dir;
    const Color4B colours[3] = {{250, 20, 40, 255}, {10, 200, 90, 255}, {30, 60, 220, 255}};
    struct Case {
        const char* name;
        Uint32 format;
    };
    for (const Case& c : {Case{"palette", SDL_PIXELFORMAT_INDEX8}, Case{"rgb", SDL_PIXELFORMAT_RGB24},
                          Case{"bgra", SDL_PIXELFORMAT_BGRA32}, Case{"rgba", SDL_PIXELFORMAT_RGBA32}}) {
        SCOPED_TRACE(c.name);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, c.format);
        ASSERT_TRUE(surface);
        if (surface->format->palette) {
            SDL_Color entries[3];
            for (int i = 0; i < 3; ++i)
                entries[i] = {colours[i].r, colours[i].g, colours[i].b, 255};
            SDL_SetPaletteColors(surface->format->palette, entries, 0, 3);
        }
        for (int i = 0; i < 6; ++i) {
            const Color4B& k = colours[i % 3];
            SDL_Rect pixel{i % 3, i / 3, 1, 1};
            SDL_FillRect(surface, &pixel, SDL_MapRGBA(surface->format, k.r, k.g, k.b, k.a));
        }
        const std::string path = dir.file(std::string(c.name) + ".png");
        ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(surface);
        Image decoded;
        ASSERT_TRUE(Image::decode(readBytes(path), decoded));
        ASSERT_EQ(decoded.width(), 3);
        ASSERT_EQ(decoded.height(), 2);
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(colorNear(decoded.pixel(i % 3, i / 3), colours[i % 3], 0)) << i;
    }
}

TEST(ImageTest, RefusesPicturesOverTheCapBeforeDecoding) {
    TempDir dir;
    ASSERT_TRUE(Image(Image::kMaxSide, 1).savePng(dir.file("edge.png")));
    ASSERT_TRUE(Image(1, Image::kMaxSide + 1).savePng(dir.file("tall.png")));
    Image out;
    EXPECT_TRUE(Image::decode(readBytes(dir.file("edge.png")), out));
    EXPECT_FALSE(Image::decode(readBytes(dir.file("tall.png")), out));

    // Headers that promise a huge picture, followed by nothing a decoder could use: refused on the size
    // alone (a decoder would fail differently, or allocate first).
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0,    0,   13, 'I',
                                'H',  'D', 'R', 0,   0,    0x13, 0x88, 0,    0, 0x13, 0x88};  // 5000 × 5000
    std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0,    4,    0,    0,    0xFF,
                                 0xC0, 0,    11,   8,    0x13, 0x88, 0x00, 0x10, 3};  // 16 wide, 5000 high
    auto header = [](const std::vector<uint8_t>& b) { return readPictureHeader(b.data(), b.size()); };
    ASSERT_TRUE(header(png));
    EXPECT_EQ(header(png)->width, 5000);
    ASSERT_TRUE(header(jpeg));
    EXPECT_EQ(header(jpeg)->width, 16);
    EXPECT_EQ(header(jpeg)->height, 5000);
    EXPECT_FALSE(Image::decode(png, out));
    EXPECT_FALSE(Image::decode(jpeg, out));
    EXPECT_EQ(out.width(), Image::kMaxSide) << "a refused picture leaves the output as it was";
}

// The sample's PNG with a placement chunk after the header (its checksum left zero: the reader
// does not need it, and the decoder passes over an ancillary chunk it does not know).
// Pieces follow the placement, four words each.
std::vector<uint8_t> placedSample(const TempDir& dir, uint32_t width, uint32_t height, uint32_t left,
                                  uint32_t top, const std::vector<PictureRect>& pieces = {}) {
    std::vector<uint8_t> png = readBytes(writePicture(dir, "placed.png", sample()));
    std::vector<uint8_t> chunk = {0, 0, 0, uint8_t(16 + 16 * pieces.size()), 'p', 'l', 'C', 'e'};
    std::vector<uint32_t> words = {width, height, left, top};
    for (const PictureRect& p : pieces)
        words.insert(words.end(), {uint32_t(p.x), uint32_t(p.y), uint32_t(p.width), uint32_t(p.height)});
    for (uint32_t word : words)
        for (int shift = 24; shift >= 0; shift -= 8)
            chunk.push_back(uint8_t(word >> shift));
    chunk.insert(chunk.end(), 4, 0);
    png.insert(png.begin() + 33, chunk.begin(), chunk.end());
    return png;
}

TEST(ImageTest, APictureStoredTrimmedDecodesWholeAroundItsStoredPixels) {
    TempDir dir;
    Image whole, stored;
    std::optional<PicturePlacement> placement;
    ASSERT_TRUE(Image::decode(placedSample(dir, 7, 5, 4, 1), whole));
    ASSERT_EQ(whole.width(), 7);
    ASSERT_EQ(whole.height(), 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            bool inside = x >= 4 && y >= 1 && y < 3;
            EXPECT_EQ(whole.pixel(x, y), (inside ? sample().pixel(x - 4, y - 1) : Color4B{0, 0, 0, 0}))
                << x << ", " << y;
        }
    ASSERT_TRUE(Image::decodeStored(placedSample(dir, 7, 5, 4, 1), stored, placement));
    EXPECT_EQ(stored.width(), 3);
    EXPECT_EQ(placement, (PicturePlacement{7, 5, 4, 1}));
    // A placement the stored pixels do not fit in is no placement: the pixels are the picture.
    for (auto bad :
         {PicturePlacement{6, 5, 4, 1}, PicturePlacement{7, 2, 4, 1}, PicturePlacement{2, 2, 0, 0}}) {
        ASSERT_TRUE(Image::decodeStored(placedSample(dir, bad.width, bad.height, bad.left, bad.top), stored,
                                        placement));
        EXPECT_FALSE(placement);
        ASSERT_TRUE(Image::decode(placedSample(dir, bad.width, bad.height, bad.left, bad.top), whole));
        EXPECT_EQ(whole.width(), 3);
    }
    // The whole size counts against the cap.
    EXPECT_FALSE(Image::decode(placedSample(dir, Image::kMaxSide + 1, 5, 0, 0), whole));

    // Pieces of the 3 × 2 stored pixels come with the placement; any piece outside them, or empty,
    // drops all the pieces but not the placement.
    const std::vector<PictureRect> pieces = {{0, 0, 1, 2}, {1, 1, 2, 1}};
    ASSERT_TRUE(Image::decodeStored(placedSample(dir, 7, 5, 4, 1, pieces), stored, placement));
    EXPECT_EQ(placement, (PicturePlacement{7, 5, 4, 1, pieces}));
    for (PictureRect bad : {PictureRect{2, 0, 2, 1}, PictureRect{0, 1, 1, 2}, PictureRect{1, 1, 0, 1}}) {
        ASSERT_TRUE(Image::decodeStored(placedSample(dir, 7, 5, 4, 1, {pieces[0], bad}), stored, placement));
        EXPECT_EQ(placement, (PicturePlacement{7, 5, 4, 1})) << bad.x << " " << bad.y;
    }
}

// Pictures from the network: the placement chunk is the build's own, so a picture carrying one is
// refused (valid or not), and the cap is on the picture that would be allocated.
TEST(ImageTest, OutsideRulesRefuseThePlacementChunkAndCapTheWholePicture) {
    TempDir dir;
    Image out;
    const Image::DecodeRules outside = Image::outsideRules(512);
    EXPECT_TRUE(Image::decode(placedSample(dir, 4096, 4096, 0, 0), out)) << "the game's own pictures";
    EXPECT_EQ(out.width(), 4096);
    EXPECT_FALSE(Image::decode(placedSample(dir, 4096, 4096, 0, 0), out, outside));
    EXPECT_FALSE(Image::decode(placedSample(dir, 7, 5, 4, 1), out, outside)) << "small, but still the chunk";
    EXPECT_FALSE(Image::decode(placedSample(dir, 2, 2, 0, 0), out, outside)) << "an invalid one too";
    EXPECT_TRUE(Image::decode(readBytes(writePicture(dir, "plain.png", sample())), out, outside));
    EXPECT_EQ(out.width(), 3);
    // The whole picture, not the stored pixels, counts against a smaller cap.
    EXPECT_FALSE(Image::decode(placedSample(dir, 600, 5, 0, 0), out, {512, true}));
    EXPECT_TRUE(Image::decode(placedSample(dir, 512, 5, 0, 0), out, {512, true}));
}

TEST(ImageTest, ScaledToFitKeepsProportionsAndLendsNoColourFromTransparentPixels) {
    Image wide(400, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 400; ++x)
            wide.setPixel(x, y, x % 2 ? Color4B{255, 0, 0, 255} : Color4B{0, 255, 0, 0});
    Image small = wide.scaledToFit(192);
    EXPECT_EQ(small.width(), 192);
    EXPECT_EQ(small.height(), 48);
    Color4B c = small.pixel(10, 10);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_NEAR(c.a, 128, 2);
    EXPECT_EQ(sample().scaledToFit(192).pixel(1, 1), sample().pixel(1, 1)) << "a picture that fits stays";
}

TEST(ImageTest, RefusesDamagedOrForeignBytes) {
    TempDir dir;
    ASSERT_TRUE(sample().savePng(dir.file("a.png")));
    std::vector<uint8_t> good = readBytes(dir.file("a.png"));
    std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
    std::vector<uint8_t> corrupted = good;
    for (std::size_t i = 40; i < corrupted.size() - 12; ++i)
        corrupted[i] ^= 0x5A;
    std::vector<uint8_t> bmp = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
    std::vector<uint8_t> text(100, 'x');
    std::vector<uint8_t> jpegWithoutFrame = {0xFF, 0xD8, 0xFF, 0xDA, 0, 2, 1, 2, 3};
    // A chunk after the header that claims more bytes than follow (the decoder once read on for ever).
    std::vector<uint8_t> chunkPastTheEnd(good.begin(), good.begin() + 33);
    for (uint8_t b :
         std::initializer_list<uint8_t>{0, 6, 0, 0, 'b', 'K', 'G', 'D', 0, 0xFF, 0, 0xFF, 0, 0xFF})
        chunkPastTheEnd.push_back(b);
    chunkPastTheEnd.insert(chunkPastTheEnd.end(), good.begin() + 33, good.end());
    struct Case {
        const char* what;
        const std::vector<uint8_t>& bytes;
    };
    for (const Case& c : {Case{"empty", {}}, Case{"truncated", truncated}, Case{"corrupted", corrupted},
                          Case{"bmp", bmp}, Case{"text", text}, Case{"jpeg without frame", jpegWithoutFrame},
                          Case{"chunk past the end", chunkPastTheEnd}}) {
        Image out;
        EXPECT_FALSE(Image::decode(c.bytes, out)) << c.what;
        EXPECT_TRUE(out.empty()) << c.what;
    }
}

TEST(ImageTest, OnlyThePngAndJpegDecodersSeeTheBytes) {
    // A JPEG frame header (272 × 272, no zero byte) followed by a drawing that the picture library
    // would recognise by its content and decode instead, at the very size the header promises.
    std::vector<uint8_t> bytes = {0xFF, 0xD8, 0xFF, 0xC0, 0x10, 0x10, 8, 1, 16, 1, 16};
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="272" height="272">)"
                      R"(<rect width="272" height="272" fill="red"/></svg>)";
    bytes.insert(bytes.end(), svg.begin(), svg.end());
    Image out;
    EXPECT_FALSE(Image::decode(bytes, out));
    EXPECT_TRUE(out.empty());
}

// The resources under `dir`, with its "common" folder searched, and nothing missed yet.
Resources& resourcesIn(const TempDir& dir) {
    Resources& resources = Resources::instance();
    resources.setRoot(dir.path());
    resources.clearSearchPaths();
    resources.addSearchPath("common");
    resources.clearMissing();
    return resources;
}

TEST(ImageTest, LoadsThroughTheSearchPaths) {
    TempDir dir;
    writePicture(dir, "common/a.png", sample());
    Resources& resources = resourcesIn(dir);
    Image out;
    EXPECT_TRUE(Image::load("a.png", out));
    EXPECT_EQ(out.width(), 3);
    EXPECT_FALSE(Image::load("missing.png", out));
    EXPECT_EQ(resources.getMissing(), std::vector<std::string>{"missing.png"});
}

TEST(ImageTest, APictureThatFailsToReadIsMissing) {
    TempDir dir;
    std::string path = dir.file("common/broken.png");
    makeFailingFile(path);
    Resources& resources = resourcesIn(dir);
    Image out;
    EXPECT_FALSE(Image::loadFile(path, out));
    EXPECT_FALSE(Image::load("broken.png", out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(resources.getMissing(), std::vector<std::string>{"broken.png"});
}

TEST(ImageTest, Flips) {
    Image image = sample();
    image.flipVertical();
    EXPECT_EQ(image.pixel(0, 0), (Color4B{10, 20, 30, 128}));
    EXPECT_EQ(image.pixel(2, 1), (Color4B{0, 0, 255, 255}));
    image.flipHorizontal();
    EXPECT_EQ(image.pixel(0, 0), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(image.pixel(2, 0), (Color4B{10, 20, 30, 128}));
    EXPECT_EQ(image.pixel(1, 1), (Color4B{0, 255, 0, 255}));
}

}  // namespace
}  // namespace engine::testing
