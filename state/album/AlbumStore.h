#pragma once
// The child's album on the disk: the photos taken and the toys finished, kept across runs in a folder
// of the data folder as one PNG and one thumbnail per entry and an index listing them oldest first.
// It holds the newest kMaxEntries; an entry whose index line is damaged or whose files are gone is
// skipped; a write that fails (a full disk) leaves the album as it was. Every file name is built from
// the entry's number, so nothing read from the index can name a file outside the folder.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "workshop/pattern/SewingPattern.h"

namespace album {

enum class Kind { photo, toy };

struct Entry {
    int id = 0;  // from 1, rising: a newer entry has a larger number
    Kind kind = Kind::photo;
    pattern::ToyChoices toy;  // what the child chose, for a toy
};

class AlbumStore {
public:
    static constexpr int kMaxEntries = 200;
    // The thumbnail's longer side, in pixels: the grid's cell at the largest window scale.
    static constexpr int kThumbSide = 192;

    explicit AlbumStore(std::filesystem::path folder) : folder_(std::move(folder)) {}
    // The "album" folder of the user's data folder (empty when there is none).
    static AlbumStore forUser();

    // Newest first, only the entries whose picture and thumbnail are there.
    std::vector<Entry> entries() const;
    // Keeps a picture as the newest entry (its thumbnail made now), dropping the oldest beyond the
    // limit; false, and the album untouched, when anything cannot be written.
    bool add(Kind kind, const engine::Image& picture, const pattern::ToyChoices& toy = {});
    // Forgets the entry and removes its files; false when the index cannot be rewritten.
    bool remove(int id);

    std::string picturePath(int id) const;
    std::string thumbnailPath(int id) const;
    const std::filesystem::path& folder() const { return folder_; }

private:
    // Every entry the index lists (oldest first), the files not looked at.
    std::vector<Entry> listed() const;
    bool writeIndex(const std::vector<Entry>& oldestFirst) const;
    void removeFiles(int id) const;

    std::filesystem::path folder_;
};

// Keeps a photo or a finished toy in the user's album; nothing happens without a data folder.
void keepPhoto(const engine::Image& picture);
void keepToy(const engine::Image& picture, const pattern::ToyChoices& toy);

}  // namespace album
