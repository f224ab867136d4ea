/*
 * Sends ten balloons up the window in two waves of five, with one sound for all. Each balloon
 * removes itself after its rise; the view stays until its owner removes it.
 */
#include "app/screens/StepEndView.h"

#include <cstdlib>
#include <string>

#include "app/screens/ScreenManager.h"
#include "app/sound/SoundManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "engine/ui/Sprite.h"

using namespace engine;

void StepEndView::onRun() {
    Size win = Director::getInstance()->getWinSize();
    float scale = ScreenManager::getInstance()->getScreenSmallScale(680, 1024);
    for (int i = 0; i < 10; ++i) {
        // Columns run 1 to 5 twice. For i = 7 the column is 3, so x is half the window width and
        // the balloon waits 0.8 s with the second wave.
        int column = i % 5 + 1;
        Sprite* balloon = Sprite::create("stepend/qiqiu" + std::to_string(column) + ".png");
        if (!balloon) continue;
        addChild(balloon);
        balloon->setScale(scale);
        float halfHeight = 0.5f * balloon->getContentSize().height * scale;
        float x = win.width / 6 * column;
        balloon->setPosition(x, -halfHeight);
        // Gives 1.0 to 2.9 s in steps of 0.1; dividing by 10.0 keeps the fraction.
        double rise = (std::rand() % 20 + 10) / 10.0;
        balloon->runAction(Sequence::create({DelayTime::create(i < 5 ? 0 : 0.8),
                                             MoveTo::create(rise, {x, win.height}), RemoveSelf::create()}));
    }
    SoundManager::getInstance()->onPlayEffect("hecai.mp3");
}
