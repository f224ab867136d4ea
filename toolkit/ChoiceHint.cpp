/*
 * Picks the idle hand's target by elimination: a choice already made ends the search, then a
 * showing strip is tried before the tray.
 */
#include "toolkit/ChoiceHint.h"

#include "app/screens/ScreenManager.h"
#include "toolkit/ListIconView.h"
#include "toolkit/ListView.h"
#include "toolkit/ToolView.h"

HintAction getChoiceHint(const ToolView* tray, const ListView* strip) {
    if (strip && strip->getChoices() > 0) return {};
    bool stripShows = strip && strip->isRunning() && strip->isVisible() &&
                      ScreenManager::getInstance()->getScreenNodeVisible(strip);
    if (stripShows)
        if (ListIconView* entry = strip->getFreeEntry()) return HintAction::tap(entry);
    // Also reached when the strip shows but has no free entry; a null tray gives a tap with a null
    // target.
    return HintAction::tap(tray ? tray->getShownTool() : nullptr);
}
