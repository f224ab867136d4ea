/*
 * Defines the same AppDelegate methods as app/AppDelegate.cpp but runs just an empty scene at 60
 * frames a second, so a program links one or the other.
 */
#include "app/AppDelegate.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"

bool AppDelegate::applicationDidFinishLaunching() {
    auto* director = engine::Director::getInstance();
    director->setAnimationInterval(1.0 / 60);
    director->runWithScene(engine::Scene::create());
    return true;
}

void AppDelegate::applicationDidEnterBackground() { engine::Director::getInstance()->pause(); }

void AppDelegate::applicationWillEnterForeground() { engine::Director::getInstance()->resume(); }
