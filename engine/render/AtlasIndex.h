#pragma once
// Where the build packed pictures into shared pages: the asset root's "atlas/index.txt", a line a
// picture (assets/generator/Atlas.h):
//
//   PICTURE PAGE X Y W H WHOLE_W WHOLE_H LEFT TOP [OPAQUE [N  X Y W H … | #RRGGBBAA]]
//
// read again whenever the asset root asked about has changed. The single files of packed pictures are
// not installed: Resources finds them through the index, and their pixels come from the page. A picture that
// several screens show may be on several pages, a line each. A root without the file packs nothing. OPAQUE is
// 1 when every stored pixel is opaque; without it a picture counts as see-through. A split picture ends with
// its N pieces (PicturePlacement), in its stored pixels; a picture whose stored pixels are all one colour
// ends with it (straight RGBA in hex).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/PictureHeader.h"

namespace engine {

struct AtlasEntry {
    std::string page;  // its file, as a resource name
    int x = 0, y = 0, width = 0, height = 0;
    PicturePlacement placement;
    bool opaque = false;
    std::optional<Color4B> plain;
};

class AtlasIndex {
public:
    // Made on first use; tells Resources which files are packed.
    static AtlasIndex& instance();
    // The entries of a picture found at `path` (a path Resources resolved), in the index's order;
    // null when it is on no page.
    const std::vector<AtlasEntry>* find(const std::string& path);
    // The same for a path under the asset root `root`, which need not be the resource root.
    const std::vector<AtlasEntry>* find(const std::string& root, const std::string& path);

private:
    void read(const std::string& root);
    std::string root_;
    bool read_ = false;
    std::map<std::string, std::vector<AtlasEntry>> entries_;  // by normalised path
};

}  // namespace engine
