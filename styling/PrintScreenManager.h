#pragma once
// Takes the photo of the screen and hands it to the host. One window-sized canvas serves every photo
// of the run; each photo pop-up retakes the picture into it. The host gives the file's path, the
// picture is written during the next frame's drawing, and the host is asked to save or mail the file
// 0.3 s later. A picture is written once however many times its pop-up's buttons are pressed.
#include <memory>

#include "engine/core/Ref.h"

namespace engine {
class RenderCanvas;
}

class PrintScreenManager {
public:
    // What the host is asked for.
    enum HostAction : int { HOST_SAVE = 1, HOST_EMAIL = 2 };

    static PrintScreenManager* getInstance();

    // Draws the background, main and pop-up layers into the canvas (the show stage's camera hidden)
    // and returns it; null without a renderer to draw with.
    engine::RenderCanvas* printScreen();
    // Asks the host to store the picture in the device's gallery, and keeps it in the album.
    void savePrintScreen();
    // Asks the host to mail the picture.
    void sendEmailPrintScreen();
    // Writes the picture at the host's path unless it is written already, then asks the host for
    // `hostAction` 0.3 s later. A host without a path (none, or an empty one) is asked nothing, nor
    // is it when the writing fails; either way the open pop-up shows that the button did not work.
    void beginSavePrintScreen();
    // Asks the host for `action`.
    void savePrintScreening(int action);

    bool getIsSaved() const { return isSaved; }

private:
    PrintScreenManager();
    ~PrintScreenManager();
    struct Write;
    void failed(const std::shared_ptr<Write>& pending, int action);

    engine::RefPtr<engine::RenderCanvas> screenCanvas;
    bool isSaved = false;
    bool isInAlbum = false;  // the current picture is kept in the album already
    int hostAction = 0;
    // The writing of the current picture, which the host calls scheduled for it wait for.
    std::shared_ptr<Write> write;
};
