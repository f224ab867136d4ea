/*
 * Adds a script command in two stages: parsing checks the argument count and captures the file
 * name, and the returned step loads and shows the document when it runs. A failed load ends that
 * step before anything is attached, so the sheet of an earlier `show` stays up.
 */
#include "hosts/headless/ReviewSheet.h"

#include "app/views/ReaderManager.h"
#include "engine/core/Director.h"
#include "engine/platform/ScriptRegistry.h"
#include "hosts/overlay/OverlayKit.h"

namespace hosts {

namespace {
constexpr float kDesignWidth = 680, kDesignHeight = 1024;
constexpr engine::Color4B kNeutral{128, 128, 128, 255};
// Above the host's own overlays too.
constexpr int kAboveOverlays = 1000;

engine::ScriptStep parseShow(const engine::ScriptLine& line, std::string& error) {
    if (line.argCount() != 1) {
        error = "usage: show FILE";
        return nullptr;
    }
    return [file = line.arg(0)](engine::ScriptContext& context) {
        engine::Node* tree =
            ReaderManager::getNodeFromStudio(file, ALIGN_CENTER, SCALE_SMALL, kDesignWidth, kDesignHeight);
        if (!tree) {
            context.fail("cannot load the scene document \"" + file + "\"");
            return;
        }
        engine::Node* sheet = overlay::solidBox(engine::Director::getInstance()->getWinSize(), kNeutral);
        sheet->addChild(tree);
        // One below the modal priority, as lower numbers are asked first; the sheet claims every
        // point and does nothing when the touch ends.
        overlay::listenForTouches(
            sheet, overlay::kModalTouchPriority - 1, [](engine::Vec2) { return true; }, [](engine::Vec2) {});
        if (!overlay::attachToScene(sheet, "review_sheet", kAboveOverlays))
            context.fail("no scene is running");
    };
}
}  // namespace

void registerReviewSheetCommand() {
    engine::ScriptCommands::instance().add("show", {parseShow});
}

}  // namespace hosts
