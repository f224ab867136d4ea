#pragma once
// Reads a picture's pixels as the game has them: from the atlas page the build packed it on (its
// single file is not installed), else from its own file. The picture comes out whole, transparent
// around its stored pixels. The last page decoded stays with the reader, so that reading several
// pictures of one page decodes it once; a reader made for one picture holds nothing afterwards.
#include <string>

#include "engine/render/Image.h"

namespace engine {

class PictureReader {
public:
    // Pictures under the asset root `root` (the resource root, or another).
    explicit PictureReader(std::string root) : root_(std::move(root)) {}
    // The picture at `path` (a file under the root, there or packed): false when it is neither or
    // cannot be decoded, leaving `out` as it was.
    bool read(const std::string& path, Image& out);

private:
    const Image* page(const std::string& name);
    std::string root_;
    std::string pageName_;
    Image page_;
};

}  // namespace engine
