/*
 * Stores the player's photos and toys as numbered PNG pairs, a picture and a thumbnail, beside a
 * text index that says what each number is. Reading goes through listed, which parses the index
 * oldest first; entries turns that round and keeps what can be shown. Changes start from listed
 * too and rewrite the whole index. Their order matters: files are written before the index names
 * them and deleted only after it has stopped naming them, so an interruption leaves stray files
 * rather than entries without pictures.
 */
#include "state/album/AlbumStore.h"

#include <algorithm>
#include <climits>
#include <set>
#include <sstream>
#include <system_error>

#include "engine/core/AtomicFile.h"
#include "engine/core/FileRead.h"
#include "engine/platform/UserDataFolder.h"

namespace fs = std::filesystem;

namespace album {

namespace {
constexpr const char* kIndexName = "index.txt";
// Compared whole with the first line. If this text changes, existing albums read as empty and the
// next add numbers from 1 again, over the old pictures.
constexpr const char* kHeader = "quiltora-album 1";
// 200 lines of a dozen numbers fit many times over; a larger file is not ours.
constexpr std::size_t kMaxIndexBytes = 64 * 1024;

std::string kindWord(Kind kind) {
    return kind == Kind::toy ? "toy" : "photo";
}

// One index line: "ID KIND ANIMAL COLOUR PATTERN CLOTHES DECORATION EYES NOSE MOUTH".
bool parseLine(const std::string& line, Entry& out) {
    std::istringstream in(line);
    std::string kind;
    Entry e;
    pattern::ToyChoices& t = e.toy;
    if (!(in >> e.id >> kind >> t.animal >> t.colour >> t.fabricPattern >> t.clothes >> t.decoration >>
          t.eyes >> t.nose >> t.mouth))
        return false;
    std::string rest;
    // A line with an extra word is refused like one with too few, and ids start at 1.
    if (in >> rest || e.id < 1) return false;
    if (kind == "photo")
        e.kind = Kind::photo;
    else if (kind == "toy")
        e.kind = Kind::toy;
    else
        return false;
    // A toy the pattern could not be drawn for is no toy of this game.
    auto within = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    // Animal and colour start at 1, while 0 is accepted for the other choices; a toy with animal 5
    // is dropped. Photos skip the check, as add gives them default choices.
    if (e.kind == Kind::toy &&
        !(within(t.animal, 1, 4) && within(t.colour, 1, 8) && within(t.fabricPattern, 0, 8) &&
          within(t.clothes, 0, 8) && within(t.decoration, 0, 8) && within(t.eyes, 0, 8) &&
          within(t.nose, 0, 8) && within(t.mouth, 0, 8)))
        return false;
    out = e;
    return true;
}

bool isFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// The smallest rectangle holding every pixel that shows (a saved toy is drawn on a window-sized canvas).
engine::Image trimmed(const engine::Image& picture) {
    // The bounds start inside out, so the first visible pixel sets all four, and right stays -1
    // when there is none.
    int left = picture.width(), right = -1, top = picture.height(), bottom = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.data()[(std::size_t(y) * picture.width() + x) * 4 + 3] != 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    // A fully transparent picture has no rectangle to cut and comes back whole.
    if (right < 0) return picture;
    // Both edges are included, hence the + 1: columns 10 to 14 make a width of 5.
    engine::Image out(right - left + 1, bottom - top + 1);
    for (int y = top; y <= bottom; ++y)
        std::copy_n(picture.data() + (std::size_t(y) * picture.width() + left) * 4, out.pitch(),
                    out.data() + std::size_t(y - top) * out.pitch());
    return out;
}
}  // namespace

AlbumStore AlbumStore::forUser() {
    std::string data = engine::UserDataFolder::get();
    // Without a user data folder the path stays empty, which makes listed return nothing and add
    // refuse.
    return AlbumStore(data.empty() ? fs::path() : fs::path(data) / "album");
}

std::string AlbumStore::picturePath(int id) const {
    return (folder_ / (std::to_string(id) + ".png")).string();
}

std::string AlbumStore::thumbnailPath(int id) const {
    return (folder_ / (std::to_string(id) + "-small.png")).string();
}

std::vector<Entry> AlbumStore::listed() const {
    std::vector<Entry> out;
    if (folder_.empty()) return out;
    std::optional<std::string> text = engine::readFileText((folder_ / kIndexName).string(), kMaxIndexBytes);
    if (!text) return out;
    std::istringstream lines(*text);
    std::string line;
    if (!std::getline(lines, line) || line != kHeader) return out;
    std::set<int> seen;
    while (std::getline(lines, line)) {
        Entry e;
        // A bad line is skipped without losing the rest. Parsing comes first, so a broken line
        // cannot claim an id; of two good lines with one id the first wins.
        if (parseLine(line, e) && seen.insert(e.id).second) out.push_back(e);
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
    if (out.size() > std::size_t(kMaxEntries)) out.erase(out.begin(), out.end() - kMaxEntries);
    return out;
}

std::vector<Entry> AlbumStore::entries() const {
    std::vector<Entry> out;
    std::vector<Entry> all = listed();
    // Walks backwards for newest first. Entries lacking either file are hidden here but stay in
    // listed, so their numbers still count when add picks the next one.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (isFile(picturePath(it->id)) && isFile(thumbnailPath(it->id))) out.push_back(*it);
    return out;
}

bool AlbumStore::writeIndex(const std::vector<Entry>& oldestFirst) const {
    std::ostringstream out;
    out << kHeader << '\n';
    for (const Entry& e : oldestFirst) {
        const pattern::ToyChoices& t = e.toy;
        out << e.id << ' ' << kindWord(e.kind) << ' ' << t.animal << ' ' << t.colour << ' ' << t.fabricPattern
            << ' ' << t.clothes << ' ' << t.decoration << ' ' << t.eyes << ' ' << t.nose << ' ' << t.mouth
            << '\n';
    }
    // Mode 0600 lets only the owner read and write the index.
    return engine::writeFileAtomically(folder_ / kIndexName, out.str(), 0600);
}

void AlbumStore::removeFiles(int id) const {
    std::error_code ignored;
    fs::remove(picturePath(id), ignored);
    fs::remove(thumbnailPath(id), ignored);
}

bool AlbumStore::add(Kind kind, const engine::Image& picture, const pattern::ToyChoices& toy) {
    if (folder_.empty() || picture.empty()) return false;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) return false;
    std::vector<Entry> all = listed();
    // One more than the newest: a newer entry always has the larger number.
    int id = all.empty() ? 1 : all.back().id + 1;
    if (id == INT_MAX) return false;
    Entry added{id, kind, kind == Kind::toy ? toy : pattern::ToyChoices{}};
    // Only toys lose their empty border, so the thumbnail is filled by the toy and not by the
    // canvas around it.
    engine::Image kept = kind == Kind::toy ? trimmed(picture) : picture;
    if (!kept.savePng(picturePath(id)) || !kept.scaledToFit(kThumbSide).savePng(thumbnailPath(id))) {
        removeFiles(id);
        return false;
    }
    all.push_back(added);
    std::vector<Entry> dropped;
    // The front holds the lowest ids, so the oldest entries make room. Their files wait until the
    // index is written: if that fails, the old index still names them.
    while (all.size() > std::size_t(kMaxEntries)) {
        dropped.push_back(all.front());
        all.erase(all.begin());
    }
    if (!writeIndex(all)) {
        removeFiles(id);
        return false;
    }
    for (const Entry& e : dropped)
        removeFiles(e.id);
    return true;
}

// Returns false, with nothing written, for an id that is not listed. Removing the newest frees its
// number: after 3, 4, 5 lose 5, the next add is 5 again.
bool AlbumStore::remove(int id) {
    std::vector<Entry> all = listed();
    auto gone = std::remove_if(all.begin(), all.end(), [id](const Entry& e) { return e.id == id; });
    if (gone == all.end()) return false;
    all.erase(gone, all.end());
    if (!writeIndex(all)) return false;
    removeFiles(id);
    return true;
}

// The result of add is dropped, so a picture that could not be kept goes unreported to the caller.
void keepPhoto(const engine::Image& picture) {
    AlbumStore::forUser().add(Kind::photo, picture);
}

void keepToy(const engine::Image& picture, const pattern::ToyChoices& toy) {
    AlbumStore::forUser().add(Kind::toy, picture, toy);
}

}  // namespace album
