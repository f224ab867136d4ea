#pragma once
// Base of the screens that show the girl or the toy; carries looks between screens, as pictures and as
// numbers. Leaving the make-up screen renders the made-up face into a window-sized canvas, leaving the
// toy dress-up screen renders the dressed toy; the play state keeps both for later screens to place.
// The rebuilders draw one dress layer of the girl or one part of the toy from its choice number in the
// play state, so every screen draws a choice the same way.
//
// The screen's picture (its UI node) holds the groups the operations look for: "girl" with "toufa",
// "toufahou", "erhuan", "xianglian", "xiezi", "lianyiqun" and "face"; "doll" with "yanse", "huawen",
// "yifu", "zuiba", "yanjing", "bizi", "yanbizui" and "zhuangshi"; and "face" with its picture "yanjing".
#include <string>

#include "engine/core/EventListener.h"
#include "toolkit/DropView.h"

namespace engine {
class RenderCanvas;
}

class SaveFaceView : public DropView {
public:
    // The letter P hands the toy's sewing pattern to the host on every screen that shows the toy.
    void onEnter() override;

    // Stores the finished face when the make-up screen is left.
    virtual void onSaveFace();
    // Stores the dressed toy when the toy dress-up screen is left.
    virtual void onSaveDoll();
    // Places the saved face in "girl" → "face": the one canvas moves to the latest place.
    void addSaveFace();
    // Places a new picture of the saved doll in `node`; each call makes another.
    void addSaveDoll(engine::Node* node);

    // The girl as she was made up and dressed: the saved face and every dress layer, no sparkle.
    void addGirlLook();
    // The girl's layers.
    void addTouFa(bool withSparkle);
    void addErHuan(bool withSparkle);
    void addXiangLian(bool withSparkle);
    void addXieZi(bool withSparkle);
    void addLianYiQun(bool withSparkle);
    // The toy's parts. A new colour removes the pattern.
    void addDollYanSe(bool withSparkle);
    void addDollHuaWen(bool withSparkle);
    void addDollYiFu(bool withSparkle);
    void addDollZuiBa(bool withSparkle);
    void addDollYanJing(bool withSparkle);
    void addDollBiZi(bool withSparkle);
    void addDollZhuangShi(bool withSparkle);
    // The make-up face's eye colour.
    void addMakeUpYanJing(bool withSparkle);

    // The pictures the rebuilders draw, for choice `number`.
    // The toy's folder word for toy kind 1 to 4 ("tuzi", "huli", "lu", "xiongmao"), else "".
    static std::string getDollAnimal(int doll);
    // A toy part: "yanse", "yifu", "lingjie" (decoration), "zuiba", "yanjing" or "bizi"; the deer's
    // face parts are its combined faces. "" for a toy kind outside 1 to 4.
    static std::string getDollPicture(const std::string& part, int doll, int number);
    // The toy's pattern `number` in fur colour `colour`.
    static std::string getDollPatternPicture(int doll, int colour, int number);
    // A girl's layer: "toufa", "toufahou", "erhuan", "xianglian", "xiezi" or "yifu" (the dress).
    static std::string getGirlPicture(const std::string& layer, int number);
    // Whether hairstyle `number` has back hair.
    static bool hasBackHair(int number);
    static std::string getEyeColourPicture(int number);
    // The node of the doll that wears a face part: "yanbizui" for every part of the deer.
    static std::string getDollFaceNode(const std::string& part, int doll);

protected:
    // The window box of the part `name` of a tray's tree: what lists and stages keep clear of.
    static engine::Rect trayBox(BaseView* tray, const char* name);

    // The node of `group` ("girl", "doll", "face") called `name` in the screen's picture.
    engine::Node* getLookNode(const std::string& group, const std::string& name) const;

private:
    engine::RefPtr<engine::KeyboardListener> keys_;
    engine::RenderCanvas* addCapture(const std::string& name);
    // Clears `node` and, for a number from 1 and a picture, centres the picture in it.
    void addLayer(engine::Node* node, int number, const std::string& picture, bool withSparkle);
    void addDollFace(const std::string& part, int number, bool withSparkle);
};
