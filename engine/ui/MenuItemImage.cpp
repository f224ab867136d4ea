/*
 * Stacks up to three pictures as centred children and shows the one that fits the item's state by
 * toggling their visibility.
 */
#include "engine/ui/MenuItemImage.h"

namespace engine {

bool MenuItemImage::init(const std::string& normal, const std::string& selected, const std::string& disabled,
                         MenuCallback callback) {
    MenuItem::init();
    normal_ = Sprite::create(normal);
    if (!normal_) return false;
    normalName_ = normal;
    // Must come before the pictures are placed, since their positions are taken from this size.
    setContentSize(normal_->getContentSize());
    addChild(normal_.get());
    normal_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    selected_ = addPicture(selected);
    disabled_ = addPicture(disabled);
    setCallback(std::move(callback));
    // Picks the picture for the starting state, so that the extra ones do not cover the normal
    // one.
    updateLook();
    return true;
}

Sprite* MenuItemImage::addPicture(const std::string& file) {
    if (file.empty()) return nullptr;
    Sprite* picture = Sprite::create(file);
    if (!picture) return nullptr;
    addChild(picture);
    picture->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    return picture;
}

void MenuItemImage::updateLook() {
    Sprite* shown = normal_.get();
    if (!isEnabled() && disabled_)
        shown = disabled_.get();
    else if (isEnabled() && isSelected() && selected_)
        shown = selected_.get();
    for (Sprite* picture : {normal_.get(), selected_.get(), disabled_.get()})
        if (picture) picture->setVisible(picture == shown);
}

}  // namespace engine
