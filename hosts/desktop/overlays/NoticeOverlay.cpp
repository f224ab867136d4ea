/*
 * Builds a box around one caption and starts the actions that end it, so the caller has nothing to
 * remove. The label is made first because its measured size decides the box's.
 */
#include "hosts/desktop/overlays/NoticeOverlay.h"

#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "hosts/overlay/OverlayKit.h"

namespace hosts {

bool NoticeOverlay::init(const std::string& text) {
    engine::Size win = engine::Director::getInstance()->getWinSize();
    float fontSize = overlay::textSize();
    engine::Label* label = overlay::caption(text, fontSize, {255, 255, 255}, win.width * 0.8f);
    engine::Size textSize = label->getTextSize();
    // Leaves one font size on each side of the text and half of one above and below.
    engine::Size box{textSize.width + fontSize * 2, textSize.height + fontSize};
    setContentSize(box);
    setPosition((win.width - box.width) / 2, win.height * 0.85f - box.height / 2);
    addChild(overlay::solidBox(box, {30, 30, 40, 220}));
    label->setPosition(box.width / 2, box.height / 2);
    addChild(label);
    // The steps run in order; removal comes last, once the fade is over.
    runAction(engine::Sequence::create({engine::DelayTime::create(kShownSeconds),
                                        engine::FadeOut::create(0.3), engine::RemoveSelf::create()}));
    return true;
}

}  // namespace hosts
