#include "styling/ToyPicture.h"

#include <string>
#include <vector>

#include "engine/ui/Sprite.h"
#include "state/DataManager.h"
#include "styling/SaveFaceView.h"

using namespace engine;

void addToyPicture(SaveFaceView* screen, Node* place) {
    if (!screen || !place) return;
    DataManager* data = DataManager::getInstance();
    if (data->getSaveDoll()) {
        screen->addSaveDoll(place);
        return;
    }
    int doll = data->getSelectDoll(), colour = data->getDollDressYanSe();
    auto part = [&](const char* name, int number) {
        return number > 0 ? SaveFaceView::getDollPicture(name, doll, number) : std::string();
    };
    // The toy's layers back to front, as its dress-up screen stacks them; the fawn's one face picture
    // is its mouth's, which that screen draws last.
    std::vector<std::string> layers = {
        part("yanse", colour),
        data->getDollDressHuaWen() > 0
            ? SaveFaceView::getDollPatternPicture(doll, colour, data->getDollDressHuaWen())
            : std::string(),
        part("yifu", data->getDollDressYiFu())};
    layers.push_back(part("zuiba", data->getDollDressZuiBa()));
    if (SaveFaceView::getDollFaceNode("zuiba", doll) != "yanbizui") {
        layers.push_back(part("yanjing", data->getDollDressYanJing()));
        layers.push_back(part("bizi", data->getDollDressBiZi()));
    }
    layers.push_back(part("lingjie", data->getDollDressZhuangShi()));
    place->removeAllChildren();
    Size size = place->getContentSize();
    for (const std::string& file : layers) {
        Sprite* picture = file.empty() ? nullptr : Sprite::create(file);
        if (!picture || picture->getContentSize().height <= 0) continue;
        // Every layer shares the toy's canvas; its height fills the place, as the saved toy's does.
        picture->setScale(size.height / picture->getContentSize().height);
        picture->setPosition({size.width / 2, size.height / 2});
        place->addChild(picture);
    }
}
