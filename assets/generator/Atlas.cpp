#include "assets/generator/Atlas.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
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
    std::string picture;        // relative to the asset root
    int width = 0, height = 0;  // of the stored pixels
    int x = 0, y = 0;           // of the stored pixels on the page
    bool opaque = false;        // every stored pixel, as found when drawn on its page
    std::string plain;          // "#RRGGBBAA" when every stored pixel is that colour
};

// The size of the stored pixels, read from the header alone.
std::pair<int, int> pngSize(const std::string& path) {
    std::string bytes = readFile(path);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw AssetError(path + ": not a readable PNG");
    std::pair<int, int> size{int(image.width), int(image.height)};
    png_image_free(&image);
    return size;
}

// "kaichang_bj.csb" and "kaichang.csb" → "kaichang"; "kqad/gate/kqad_gate.csb" → "kqad_gate_kqad_gate".
std::string groupOf(const fs::path& document, const fs::path& root) {
    std::string name = fs::relative(document, root).replace_extension().generic_string();
    if (name.ends_with("_bj")) name.resize(name.size() - 3);
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

std::vector<std::vector<Member*>> pack(std::vector<Member>& members);

// The members a set of pictures packs: those not over kMaxMember on a side.
std::vector<Member> membersOf(const std::set<std::string>& pictures,
                              const std::map<std::string, std::pair<int, int>>& sizes) {
    std::vector<Member> members;
    for (const std::string& picture : pictures) {
        auto [width, height] = sizes.at(picture);
        if (width <= kMaxMember && height <= kMaxMember)
            members.push_back({picture, width, height, 0, 0, false, ""});
    }
    return members;
}

bool fitsOnePage(const std::set<std::string>& pictures,
                 const std::map<std::string, std::pair<int, int>>& sizes) {
    std::vector<Member> members = membersOf(pictures, sizes);
    return pack(members).size() <= 1;
}

struct Group {
    std::string name;
    std::set<std::string> pictures;
    bool home = false;  // the page code finds a picture on first: its folder's
};

long long area(const std::set<std::string>& pictures,
               const std::map<std::string, std::pair<int, int>>& sizes) {
    long long sum = 0;
    for (const std::string& picture : pictures)
        sum += (long long)(sizes.at(picture).first + 2) * (sizes.at(picture).second + 2);
    return sum;
}

// Groups that would take a small page share pages instead, a group never split: a screen shows
// several of them at once (its dialog, the button bar, the cross-promotion button, a list). Home
// groups are placed first; each group goes on the first shared page holding most of its pictures
// that still has room for the rest, so that a picture is on one shared page where it can.
std::vector<Group> sharePages(std::vector<Group> groups,
                              const std::map<std::string, std::pair<int, int>>& sizes) {
    // A shared page is resident on every screen that shows one of its groups: it takes the parts code
    // puts up on many screens (their folders' groups) up to a sixteenth of a page each, and the
    // documents' own parts only up to a thirty-second, so that it stays small.
    constexpr long long kPage = (long long)kMaxPage * kMaxPage;
    std::stable_partition(groups.begin(), groups.end(), [](const Group& g) { return g.home; });
    std::vector<Group> out, shared;
    for (Group& group : groups) {
        if (area(group.pictures, sizes) > kPage / (group.home ? 16 : 32)) {
            out.push_back(std::move(group));
            continue;
        }
        std::vector<std::pair<int, std::size_t>> candidates;  // (pictures it holds, negated; page)
        for (std::size_t i = 0; i < shared.size(); ++i) {
            int held = 0;
            for (const std::string& picture : group.pictures)
                held += int(shared[i].pictures.count(picture));
            candidates.emplace_back(-held, i);
        }
        std::sort(candidates.begin(), candidates.end());
        bool placed = false;
        for (auto [held, i] : candidates) {
            std::set<std::string> joined = shared[i].pictures;
            joined.insert(group.pictures.begin(), group.pictures.end());
            if (!fitsOnePage(joined, sizes)) continue;
            shared[i].pictures = std::move(joined);
            shared[i].home = shared[i].home || group.home;
            placed = true;
            break;
        }
        if (!placed)
            shared.push_back(
                {"shared" + std::to_string(shared.size() + 1), std::move(group.pictures), group.home});
    }
    out.insert(out.end(), shared.begin(), shared.end());
    // Home pages first: a picture on several pages is found on the first until a screen prefers another.
    std::stable_partition(out.begin(), out.end(), [](const Group& g) { return g.home; });
    return out;
}

// Each group's pictures, relative to the root. A document group has every picture it names, so a
// picture that several show is on each of their pages and a screen draws it from its own (the game
// takes the page of the picture drawn just before it). A folder's pictures that no document names (put up by
// code) join the group that names most of that folder's pictures, while that group still fits one page;
// otherwise they make a group of their folder, "folder_DIR" ("folder" for the root's), with the
// folder's named pictures too, so that code picking any of a family finds them all on one page. The
// review sheets ("review/") are no screen: they name nothing here.
std::vector<Group> pictureGroups(const std::string& root,
                                 const std::map<std::string, std::pair<int, int>>& sizes) {
    std::vector<fs::path> documents;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).generic_string();
        if (entry.is_regular_file() && entry.path().extension() == ".csb" && !name.starts_with("review/"))
            documents.push_back(entry.path());
    }
    std::sort(documents.begin(), documents.end());
    std::map<std::string, std::set<std::string>> pictures;
    std::map<std::string, std::map<std::string, int>> namedOfFolder;  // folder → group → pictures named
    std::map<std::string, std::set<std::string>> namedInFolder;
    auto folderOf = [](const std::string& picture) {
        return fs::path(picture).parent_path().generic_string();
    };
    for (const fs::path& document : documents)
        for (const std::string& name : scenePictures(*readSceneSource(document.string()))) {
            std::string path = findAsset(root, name);
            if (path.empty() || fs::path(path).extension() != ".png") continue;
            const std::string picture = fs::relative(path, root).generic_string();
            const std::string group = groupOf(document, root);
            if (pictures[group].insert(picture).second) ++namedOfFolder[folderOf(picture)][group];
            namedInFolder[folderOf(picture)].insert(picture);
        }
    std::map<std::string, std::set<std::string>> leftOver;  // by folder
    for (const auto& [picture, size] : sizes)
        if (!namedInFolder[folderOf(picture)].count(picture)) leftOver[folderOf(picture)].insert(picture);
    std::vector<Group> groups;
    for (const auto& [folder, rest] : leftOver) {
        const auto& counts = namedOfFolder[folder];
        auto most = std::max_element(counts.begin(), counts.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
        if (most != counts.end()) {
            std::set<std::string> joined = pictures[most->first];
            joined.insert(rest.begin(), rest.end());
            if (fitsOnePage(joined, sizes)) {
                pictures[most->first] = std::move(joined);
                continue;
            }
        }
        std::string name = folder;
        std::replace(name.begin(), name.end(), '/', '_');
        Group group{name.empty() ? "folder" : "folder_" + name, rest, true};
        group.pictures.insert(namedInFolder[folder].begin(), namedInFolder[folder].end());
        groups.push_back(std::move(group));
    }
    for (auto& [name, named] : pictures)
        groups.push_back({name, std::move(named), false});
    return sharePages(std::move(groups), sizes);
}

// Shelves of at most `width`, tallest pictures first; a picture takes its size and a pixel of
// repeated edge each side. Returns the pixels the pages take.
long long shelve(const std::vector<Member*>& order, int width, std::vector<std::vector<Member*>>& pages) {
    pages.assign(1, {});
    long long area = 0;
    int x = 0, y = 0, shelf = 0, used = 0;
    auto closePage = [&] { area += (long long)used * (y + shelf); };
    for (Member* m : order) {
        const int w = m->width + 2, h = m->height + 2;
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
        widest = std::max(widest, m.width + 2);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const Member* a, const Member* b) { return a->height > b->height; });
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

std::string plainColor(const Pixels& pixels) {
    if (pixels.rgba.size() < 4) return "";
    for (std::size_t i = 4; i < pixels.rgba.size(); ++i)
        if (pixels.rgba[i] != pixels.rgba[i % 4]) return "";
    char text[10];
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", pixels.rgba[0], pixels.rgba[1], pixels.rgba[2],
                  pixels.rgba[3]);
    return text;
}

// The page's pixels: each member's, with its edge repeated into the pixel around it; notes whether
// each member is wholly opaque.
Pixels drawPage(const std::vector<Member*>& members, const fs::path& root) {
    Pixels page;
    for (const Member* m : members) {
        page.width = std::max(page.width, m->x + m->width + 1);
        page.height = std::max(page.height, m->y + m->height + 1);
    }
    page.rgba.assign(std::size_t(page.width) * page.height * 4, 0);
    for (Member* m : members) {
        const Pixels from = readPng((root / m->picture).string());
        m->opaque = opaque(from);
        m->plain = plainColor(from);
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
    std::map<std::string, std::pair<int, int>> sizes;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string picture = fs::relative(entry.path(), root).generic_string();
        if (entry.is_regular_file() && entry.path().extension() == ".png" && !picture.starts_with("atlas/"))
            sizes[picture] = pngSize(entry.path().string());
    }
    std::map<std::string, Placement> placements;
    std::set<std::string> written;
    std::ostringstream index;
    for (const auto& [group, pictures, home] : pictureGroups(assetRoot, sizes)) {
        std::vector<Member> members = membersOf(pictures, sizes);
        if (members.size() < 2) continue;  // one picture alone gains nothing from a page
        const auto pages = pack(members);
        for (std::size_t n = 0; n < pages.size(); ++n) {
            const std::string page = group + "-" + std::to_string(n + 1) + ".png";
            writeFileAtomically((folder / page).string(), pngBytes(drawPage(pages[n], root), page));
            written.insert(page);
            for (const Member* m : pages[n]) {
                auto known = placements.find(m->picture);
                if (known == placements.end())
                    known = placements
                                .emplace(m->picture, pngPlacement(readFile((root / m->picture).string()))
                                                         .value_or(Placement{m->width, m->height, 0, 0}))
                                .first;
                const Placement& p = known->second;
                index << m->picture << ' ' << page << ' ' << m->x << ' ' << m->y << ' ' << m->width << ' '
                      << m->height << ' ' << p.width << ' ' << p.height << ' ' << p.left << ' ' << p.top
                      << ' ' << m->opaque;
                if (!p.pieces.empty()) {
                    index << ' ' << p.pieces.size();
                    for (const PieceRect& piece : p.pieces)
                        index << ' ' << piece.x << ' ' << piece.y << ' ' << piece.width << ' '
                              << piece.height;
                }
                if (!m->plain.empty()) index << ' ' << m->plain;
                index << '\n';
            }
        }
    }
    writeFileAtomically(indexPath, index.str());
    // Pages of an earlier build that this one no longer makes would be installed with the rest.
    for (const auto& entry : fs::directory_iterator(folder.empty() ? fs::path(".") : folder))
        if (entry.path().extension() == ".png" && !written.count(entry.path().filename().string()))
            fs::remove(entry.path());
}

}  // namespace assetgen
