#include "assets/generator/Atlas.h"

#include <png.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "assets/generator/Files.h"
#include "assets/generator/Jobs.h"
#include "assets/generator/Json.h"
#include "assets/generator/TrimmedPicture.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// Straight-alpha RGBA, rows from the top: pixels are copied as they are, never premultiplied.
struct Pixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    unsigned char* at(int x, int y) { return rgba.data() + (std::size_t(y) * width + x) * 4; }
    const unsigned char* at(int x, int y) const { return rgba.data() + (std::size_t(y) * width + x) * 4; }
};

Pixels readPng(const std::string& path) {
    std::string bytes = readFile(path);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw AssetError(path + ": not a readable PNG");
    image.format = PNG_FORMAT_RGBA;
    Pixels pixels{int(image.width), int(image.height), std::vector<unsigned char>(PNG_IMAGE_SIZE(image))};
    if (!png_image_finish_read(&image, nullptr, pixels.rgba.data(), 0, nullptr))
        throw AssetError(path + ": " + image.message);
    return pixels;
}

std::string pngBytes(const Pixels& pixels, const std::string& what) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(pixels.width);
    image.height = png_uint_32(pixels.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, pixels.rgba.data(), 0, nullptr))
        throw AssetError(what + ": PNG encoding failed");
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.rgba.data(), 0, nullptr))
        throw AssetError(what + ": PNG encoding failed");
    bytes.resize(size);
    return bytes;
}

struct Member {
    std::string picture;  // relative to the asset root
    Pixels pixels;
    Placement placement;
    int x = 0, y = 0;  // of the stored pixels on the page
};

// "kaichang_bj.csb" and "kaichang.csb" → "kaichang"; "review/girls1.csb" → "review_girls1".
std::string groupOf(const fs::path& document, const fs::path& root) {
    std::string name = fs::relative(document, root).replace_extension().generic_string();
    if (name.ends_with("_bj")) name.resize(name.size() - 3);
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

// Each group's pictures, relative to the root: a document group's are those no other group names;
// the rest (shared by groups, or put up by code) are grouped by their folder, as "folder_DIR"
// ("folder" for the root's).
std::map<std::string, std::set<std::string>> pictureGroups(const std::string& root) {
    std::vector<fs::path> documents;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == ".csb") documents.push_back(entry.path());
    std::sort(documents.begin(), documents.end());
    std::map<std::string, std::set<std::string>> groupsOfPicture;
    for (const fs::path& document : documents)
        for (const std::string& name : scenePictures(*readSceneSource(document.string()))) {
            std::string path = findAsset(root, name);
            if (!path.empty() && fs::path(path).extension() == ".png")
                groupsOfPicture[fs::relative(path, root).generic_string()].insert(groupOf(document, root));
        }
    std::map<std::string, std::set<std::string>> pictures;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string picture = fs::relative(entry.path(), root).generic_string();
        if (!entry.is_regular_file() || entry.path().extension() != ".png" || picture.starts_with("atlas/"))
            continue;
        auto named = groupsOfPicture.find(picture);
        std::string folder = fs::path(picture).parent_path().generic_string();
        std::replace(folder.begin(), folder.end(), '/', '_');
        const bool oneGroup = named != groupsOfPicture.end() && named->second.size() == 1;
        pictures[oneGroup         ? *named->second.begin()
                 : folder.empty() ? "folder"
                                  : "folder_" + folder]
            .insert(picture);
    }
    return pictures;
}

// Shelves of at most `width`, tallest pictures first; a picture takes its size and a pixel of
// repeated edge each side. Returns the pixels the pages take.
long long shelve(const std::vector<Member*>& order, int width, std::vector<std::vector<Member*>>& pages) {
    pages.assign(1, {});
    long long area = 0;
    int x = 0, y = 0, shelf = 0, used = 0;
    auto closePage = [&] { area += (long long)used * (y + shelf); };
    for (Member* m : order) {
        const int w = m->pixels.width + 2, h = m->pixels.height + 2;
        if (x + w > width) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        if (y + h > kMaxPage) {
            closePage();
            pages.emplace_back();
            x = y = shelf = used = 0;
        }
        m->x = x + 1;
        m->y = y + 1;
        pages.back().push_back(m);
        x += w;
        used = std::max(used, x);
        shelf = std::max(shelf, h);
    }
    closePage();
    return area;
}

// The shelf width, in steps of 64, whose pages are fewest and take the fewest pixels.
std::vector<std::vector<Member*>> pack(std::vector<Member>& members) {
    std::vector<Member*> order;
    int widest = 0;
    for (Member& m : members) {
        order.push_back(&m);
        widest = std::max(widest, m.pixels.width + 2);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const Member* a, const Member* b) { return a->pixels.height > b->pixels.height; });
    // Fewest pages first (each is a draw more), then fewest pixels.
    int best = kMaxPage;
    std::pair<std::size_t, long long> bestCost{~std::size_t(0), 0};
    std::vector<std::vector<Member*>> pages;
    for (int width = widest; width <= kMaxPage; width = std::min(width + 64, kMaxPage + 1)) {
        const long long area = shelve(order, width, pages);
        if (std::pair(pages.size(), area) < bestCost) {
            bestCost = {pages.size(), area};
            best = width;
        }
    }
    shelve(order, best, pages);
    return pages;
}

bool opaque(const Pixels& pixels) {
    for (std::size_t i = 3; i < pixels.rgba.size(); i += 4)
        if (pixels.rgba[i] != 255) return false;
    return true;
}

// The page's pixels: each member's, with its edge repeated into the pixel around it.
Pixels drawPage(const std::vector<Member*>& members) {
    Pixels page;
    for (const Member* m : members) {
        page.width = std::max(page.width, m->x + m->pixels.width + 1);
        page.height = std::max(page.height, m->y + m->pixels.height + 1);
    }
    page.rgba.assign(std::size_t(page.width) * page.height * 4, 0);
    for (const Member* m : members) {
        const Pixels& from = m->pixels;
        for (int y = -1; y <= from.height; ++y)
            for (int x = -1; x <= from.width; ++x) {
                const unsigned char* source =
                    from.at(std::clamp(x, 0, from.width - 1), std::clamp(y, 0, from.height - 1));
                std::copy_n(source, 4, page.at(m->x + x, m->y + y));
            }
    }
    return page;
}

}  // namespace

void writeAtlases(const std::string& assetRoot, const std::string& indexPath) {
    const fs::path root(assetRoot), folder = fs::path(indexPath).parent_path();
    std::ostringstream index;
    for (const auto& [group, pictures] : pictureGroups(assetRoot)) {
        std::vector<Member> members;
        for (const std::string& picture : pictures) {
            const std::string path = (root / picture).string();
            Member m{picture, readPng(path), {}};
            m.placement =
                pngPlacement(readFile(path)).value_or(Placement{m.pixels.width, m.pixels.height, 0, 0});
            if (m.pixels.width <= kMaxMember && m.pixels.height <= kMaxMember)
                members.push_back(std::move(m));
        }
        if (members.size() < 2) continue;  // one picture alone gains nothing from a page
        const auto pages = pack(members);
        for (std::size_t n = 0; n < pages.size(); ++n) {
            const std::string page = group + "-" + std::to_string(n + 1) + ".png";
            writeFileAtomically((folder / page).string(), pngBytes(drawPage(pages[n]), page));
            for (const Member* m : pages[n]) {
                index << m->picture << ' ' << page << ' ' << m->x << ' ' << m->y << ' ' << m->pixels.width
                      << ' ' << m->pixels.height << ' ' << m->placement.width << ' ' << m->placement.height
                      << ' ' << m->placement.left << ' ' << m->placement.top << ' ' << opaque(m->pixels);
                if (!m->placement.pieces.empty()) {
                    index << ' ' << m->placement.pieces.size();
                    for (const PieceRect& p : m->placement.pieces)
                        index << ' ' << p.x << ' ' << p.y << ' ' << p.width << ' ' << p.height;
                }
                index << '\n';
            }
        }
    }
    writeFileAtomically(indexPath, index.str());
}

}  // namespace assetgen
