#pragma once
// Atlases: the pictures that appear together packed into shared pages at build time, so that a
// screen draws from a few textures instead of one per picture.
//
// The scene documents say what appears together: a document and its background ("NAME.csb" and
// "NAME_bj.csb") make one group, whose pages hold every picture the group names (its nodes or its
// timeline's keys), so a picture that several groups name is on each of their pages. The pictures
// no document names (put up by code: the button bar, trays, families) join the group that names most
// of their folder while it still fits one page; otherwise they make a group of their folder, with
// the folder's named pictures too, so that code picking any of a family finds it on one page. Small
// groups share pages (a group never split), as a screen shows several such parts at once: folder
// groups under a sixteenth of a page, document groups under a thirty-second. The review sheets ("review/") are no screen and group
// nothing. A picture over kMaxMember on a side, or alone in its group, stays a file of its own only.
// Every picture keeps its own file in the build; the files of packed ones are not installed, as the
// game reads their pixels from the pages.
//
// Pages are "atlas/GROUP-N.png", at most kMaxPage on a side, each picture's stored pixels with their
// edge pixels repeated once around them, so that filtering at a picture's edge samples the picture as
// its own texture would. "atlas/index.txt" lists a line a picture and page, its folder's page first:
//
//   PICTURE PAGE X Y W H WHOLE_W WHOLE_H LEFT TOP OPAQUE [N  X Y W H … | #RRGGBBAA]
//
// the picture (relative to the asset root), its page, where its stored pixels are on the page, where
// they sit in the whole picture (as in a trimmed picture's placement), and 1 when every stored pixel is
// opaque (0 otherwise), so that the game may draw it without blending; then for a split picture its N
// pieces in its stored pixels, or for a picture of one colour that colour, which the game fills
// without sampling the page.
#include <string>

namespace assetgen {

inline constexpr int kMaxPage = 2048;
inline constexpr int kMaxMember = 1024;

// Packs the pictures of every scene document under `assetRoot`; writes the pages and `indexPath`.
void writeAtlases(const std::string& assetRoot, const std::string& indexPath);

}  // namespace assetgen
