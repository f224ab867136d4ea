#pragma once
// A flat picture of scene documents as laid out on the 680 × 1024 design (root at the origin, no
// window scaling), so a layout can be looked at before the game draws it.
#include <string>
#include <vector>

namespace assetgen {

struct PreviewRequest {
    std::string assetRoot;               // where the documents' pictures are found
    std::vector<std::string> documents;  // drawn in order, later ones on top
    double frame = -1;                   // timeline frame to show; < 0: each timeline's last frame
    int width = 680, height = 1024;
};

// PNG bytes of the preview.
std::string renderPreview(const PreviewRequest& request);

}  // namespace assetgen
