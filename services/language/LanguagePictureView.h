#pragma once
// Base of the home screen's views that show a picture per language (the language bubble, the
// privacy label): the node `holder` of their tree has one child per language, tagged with its id. Only
// the current language's child is shown, and a touch that begins and ends on it runs onClickPicture.
// Hidden children are never hit, so a language without a picture in the tree shows and opens nothing.
#include <string>

#include "app/views/BaseView.h"

class LanguagePictureView : public BaseView {
public:
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

protected:
    // The tree `file`, placed by `align` and fitted to the 680 × 1024 design.
    LanguagePictureView(std::string file, int align, std::string holder)
        : file_(std::move(file)), align_(align), holder_(std::move(holder)) {}
    virtual void onClickPicture() = 0;

private:
    engine::Node* pictures() const;

    std::string file_;
    int align_;
    std::string holder_;
};

// The first child of `parent` (named `name`, when one is given) that `view`'s hit test finds under
// `point`; null when there is none.
engine::Node* firstChildHit(const BaseView& view, engine::Node* parent, engine::Vec2 point,
                            const std::string& name = "");
