#pragma once
// An image button: a normal picture, and optional pictures for pressed and disabled (the normal one
// stands in for a missing one). The item is as large as its normal picture.
#include <string>

#include "engine/ui/MenuItem.h"
#include "engine/ui/Sprite.h"

namespace engine {

class MenuItemImage : public MenuItem {
public:
    // Null when the normal picture is missing; a missing pressed or disabled picture is left out.
    static MenuItemImage* create(const std::string& normal, const std::string& selected = "",
                                 MenuCallback callback = {}) {
        return engine::create<MenuItemImage>(normal, selected, std::string(), std::move(callback));
    }
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, MenuCallback callback) {
        return engine::create<MenuItemImage>(normal, selected, disabled, std::move(callback));
    }
    using MenuItem::init;
    bool init(const std::string& normal, const std::string& selected, const std::string& disabled,
              MenuCallback callback);

    const std::string& getNormalImageName() const { return normalName_; }
    Sprite* getNormalImage() const { return normal_.get(); }
    Sprite* getSelectedImage() const { return selected_.get(); }
    Sprite* getDisabledImage() const { return disabled_.get(); }

protected:
    void updateLook() override;

private:
    Sprite* addPicture(const std::string& file);

    std::string normalName_;
    RefPtr<Sprite> normal_, selected_, disabled_;
};

}  // namespace engine
