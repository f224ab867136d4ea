#include "engine/render/AtlasIndex.h"

#include <filesystem>
#include <sstream>

#include "engine/core/FileRead.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {
// Far above the index of every picture the game has.
constexpr std::size_t kMaxIndexBytes = 16 << 20;

std::string normalised(const std::filesystem::path& path) {
    return path.lexically_normal().generic_string();
}

// "RRGGBBAA"; none for anything else.
std::optional<Color4B> hexColor(const std::string& text) {
    if (text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
    unsigned long v = std::stoul(text, nullptr, 16);
    return Color4B{uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}
}  // namespace

AtlasIndex& AtlasIndex::instance() {
    static AtlasIndex* index = [] {
        auto* made = new AtlasIndex();  // lives for the whole process
        Resources::instance().setPackedFiles(
            [made](const std::string& path) { return made->find(path) != nullptr; });
        return made;
    }();
    return *index;
}

void AtlasIndex::read(const std::string& root) {
    root_ = root;
    read_ = true;
    entries_.clear();
    // Read as every asset is: a plain file only, opened without blocking, of a sane size.
    auto text = readFileText((std::filesystem::path(root) / "atlas" / "index.txt").string(), kMaxIndexBytes);
    std::istringstream in(text.value_or(""));
    std::string line, picture;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        AtlasEntry e;
        PicturePlacement& p = e.placement;
        if (!(fields >> picture >> e.page >> e.x >> e.y >> e.width >> e.height >> p.width >> p.height >>
              p.left >> p.top))
            continue;
        int opaque = 0;
        e.opaque = fields >> opaque && opaque == 1;
        // Only what makes sense: stored pixels inside the whole picture.
        if (e.x < 0 || e.y < 0 || e.width <= 0 || e.height <= 0 || p.left < 0 || p.top < 0 ||
            p.left + e.width > p.width || p.top + e.height > p.height)
            continue;
        // Then the pieces it is drawn as, if it is split: their count and x y w h each. Pieces that
        // do not fit are none, and the picture draws whole.
        std::string next;
        if (fields >> next && next.size() == 9 && next[0] == '#') {
            e.plain = hexColor(next.substr(1));
            next.clear();
        }
        std::istringstream rest(next);
        std::size_t count = 0;
        if (rest >> count && count <= kMaxPicturePieces) {
            PictureRect r;
            while (p.pieces.size() < count && fields >> r.x >> r.y >> r.width >> r.height)
                p.pieces.push_back(r);
            if (p.pieces.size() != count || !piecesFit(p.pieces, e.width, e.height)) p.pieces.clear();
        }
        e.page = "atlas/" + e.page;
        entries_[normalised(std::filesystem::path(root) / picture)].push_back(std::move(e));
    }
}

const std::vector<AtlasEntry>* AtlasIndex::find(const std::string& path) {
    return find(Resources::instance().getRoot(), path);
}

const std::vector<AtlasEntry>* AtlasIndex::find(const std::string& root, const std::string& path) {
    if (!read_ || root != root_) read(root);
    if (entries_.empty()) return nullptr;
    auto it = entries_.find(normalised(path));
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace engine
