#pragma once
// Draws the renderer's quad batches straight through OpenGL ES 2 on the context of SDL's "opengles2"
// renderer: four vertices a quad and one index buffer made once, where SDL's geometry call expands
// every quad into six vertices it copies and shades. SDL still clears, switches targets, uploads and
// reads back; every GL state a draw changes is put back after it, so SDL's own view of the context
// stays true.
#include <SDL2/SDL.h>

#include <memory>

namespace engine {

struct GlesFunctions;

class GlesQuadDrawer {
public:
    // Null, with the reason logged, when the current GL context lacks what drawing needs.
    static std::unique_ptr<GlesQuadDrawer> create(SDL_Renderer* sdl);
    ~GlesQuadDrawer();
    GlesQuadDrawer(const GlesQuadDrawer&) = delete;
    GlesQuadDrawer& operator=(const GlesQuadDrawer&) = delete;

    // How a batch lands: overwriting (every pixel it draws is opaque), over what is there, or adding
    // light; premultiplied colour throughout.
    enum class Blending { Opaque, Normal, Additive };

    // Draws `quads` quads of four vertices each (positions in the current target's coordinates,
    // premultiplied colours) from `texture`, or in plain colour for a null texture, clipped to `clip`
    // (target coordinates) unless it is null. Without `tinted` the vertices' colours, all opaque
    // white, are left out. `window` says the target is the window, whose GL rows run bottom up.
    // Returns the GL draw calls it took.
    unsigned draw(SDL_Texture* texture, const SDL_Vertex* vertices, int quads, bool tinted, Blending blending,
                  bool window, const SDL_Rect* clip);

private:
    struct Program {
        unsigned id = 0;
        int toClip = -1;
    };
    explicit GlesQuadDrawer(SDL_Renderer* sdl);
    bool init();
    Program makeProgram(bool tinted);
    unsigned textureName(SDL_Texture* texture);

    SDL_Renderer* sdl_;
    std::unique_ptr<GlesFunctions> gl_;
    Program programs_[2];  // plain, tinted
    unsigned indices_ = 0, white_ = 0;
};

}  // namespace engine
