#pragma once
// The copy pass: the canvas takes the target's pixels under the stamps of a touch event.
//
// Stamps of one event overlap heavily (a band step every pixel, each eleven pixels long), and a copy
// gives the same bytes however often it is repeated, so the pass first joins the stamps into runs
// per row and then copies each pixel once.
#include <cstdint>
#include <vector>

#include "toolkit/DrawImageManager.h"

class DrawCopyManager : public DrawImageManager {
public:
    // Paints drawRects; isChanged tells whether any canvas pixel was written. Canvas and target must
    // be non-empty and of one size, else nothing is painted.
    void drawCopyData();
    // Copies the pixels x0 … x1 of row y (canvas-node space, y = 1 the bottom row) from the target
    // into the canvas, keeping to the columns 0 … width − 1 and the rows 1 … height.
    void drawCopyImage(int32_t x0, int32_t x1, int32_t y);

protected:
    DrawCopyManager() = default;

private:
    struct Run {
        int32_t x0, x1;
    };
    struct Area {
        int32_t width, height, firstRow;  // canvas size; the row rowRuns starts at
    };
    void addRun(std::vector<Run>& row, int32_t x0, int32_t x1);
    // Copies a run already kept inside the canvas, and notes it for the next upload.
    void copyRun(engine::Image& canvas, const engine::Image& target, DrawImageIcon* icon, int32_t x0,
                 int32_t x1, int32_t y);
    void addDisc(const DrawRect& stamp, int64_t radius, const Area& area);
    // Band steps come as chains of rectangles that move one way and overlap; each chain gives one
    // run a row, found without visiting its stamps row by row.
    std::size_t chainEnd(std::size_t begin, int& direction) const;
    void addChain(std::size_t begin, std::size_t end, int direction, const Area& area);

    std::vector<std::vector<Run>> rowRuns;  // kept between events for their storage
};
