#pragma once
// The make-up tray ("4_ui.csb"), three pages: the eyebrow brush, the eyeliner and the eye colours;
// the mascara and the eyeshadow brush; the blush brush and its pot, the lipstick and its case. A tap
// picks the tool's list; pulling a brush up out of the tray paints with it, and the pot and the case
// lift their brushes. Each brush's child "tou" shows the chosen colour.
#include <string>

#include "styling/MakeUpKinds.h"
#include "toolkit/MoveToolView.h"

class MakeUpView;

class MakeUpToolView : public MoveToolView {
public:
    static MakeUpToolView* create() { return engine::create<MakeUpToolView>(); }
    void onRun() override;
    // Leaving the stage wipes the paint of every canvas, so the next visit starts bare.
    void onExit() override;

    void onToolClick(engine::Touch* touch) override;
    bool onToolDropBegan(engine::Touch* touch) override;
    void onToolDropMoved(engine::Touch* touch) override;
    void onToolDropEnded(engine::Touch* touch) override;
    void onDecodePage() override;

    // The brush tips in the chosen colours.
    void addMeiBi() { addTou("meimao"); }
    void addYanXian() { addTou("yanxian"); }
    void addJieMao() { addTou("jiemao"); }
    void addYanYing() { addTou("yanying"); }
    void addSaiHong() { addTou("saihong"); }
    void addKouHong() { addTou("kouhong"); }
    std::string getMeiBiTou() const { return getTou("meimao"); }
    std::string getYanXianTou() const { return getTou("yanxian"); }
    std::string getJieMaoTou() const { return getTou("jiemao"); }
    std::string getYanYingTou() const { return getTou("yanying"); }
    std::string getSaiHongTou() const { return getTou("saihong"); }
    std::string getKouHongTou() const { return getTou("kouhong"); }
    void addTou(const MakeUpKind& kind);

    // The brush of a painted kind in its page of the tray, or null.
    engine::Node* getBrush(const MakeUpKind& kind) const;
    // The list a tool stands for; MAKEUP_LIST_NONE for a tool outside the tray's tables.
    static MAKEUP_LIST getToolList(const std::string& toolName);

private:
    void addTou(const char* name);
    std::string getTou(const char* name) const;
    MakeUpView* getScreen() const;
    void onAddList(MAKEUP_LIST kind);
};
