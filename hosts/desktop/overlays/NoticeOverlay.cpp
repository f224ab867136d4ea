#include "hosts/desktop/overlays/NoticeOverlay.h"

#include <algorithm>

#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "hosts/overlay/OverlayKit.h"

namespace hosts {

bool NoticeOverlay::init(const std::string& text) {
    engine::Size win = engine::Director::getInstance()->getWinSize();
    float margin = std::max(8.0f, win.height * kMarginShare);
    float fontSize = overlay::textSize() * 0.75f;
    float padding = fontSize * 0.5f;
    // Between the corners, where the screens keep their buttons (the home screen's badges, the
    // photo pop-up's buttons end above this band).
    float widest = win.width * kWidthShare - 2 * padding;
    engine::Label* label = overlay::caption(text, fontSize, {255, 255, 255}, widest);
    engine::Size textSize = label->getTextSize();
    // A word longer than the line (a file's path) is made smaller rather than cut off at the edges.
    float fit = textSize.width > widest ? widest / textSize.width : 1.0f;
    label->setScale(fit);
    engine::Size box{textSize.width * fit + padding * 2, textSize.height * fit + padding};
    setContentSize(box);
    setPosition((win.width - box.width) / 2, margin);
    addChild(overlay::solidBox(box, {30, 30, 40, 220}));
    label->setPosition(box.width / 2, box.height / 2);
    addChild(label);
    runAction(engine::Sequence::create({engine::DelayTime::create(kShownSeconds),
                                        engine::FadeOut::create(0.3), engine::RemoveSelf::create()}));
    return true;
}

}  // namespace hosts
