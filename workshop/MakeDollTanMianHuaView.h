#pragma once
// Fluffing (scene 9): the player feeds the raw cotton of plate 1 into the machine's inlet, switches the
// machine on, gathers the fluffed balls it makes onto plate 2 and switches it off.
//
// The node tree "1_tanmianhua.csb" (whose timeline is the running machine) holds "panzi1" (raw cotton
// "mianhua"), the inlet "jinkou", the cotton inside the machine "mianhua", the switch "kaiguan", the
// cotton coming out "jiqi_mianhua" with its particles "jiqi_mianhua_par", the balls "mianqiu" and
// "panzi2". The switch's state is its opacity, all but invisible: see KAIGUAN_STATE.
#include <cstdint>

#include "toolkit/DropView.h"

enum KAIGUAN_STATE : uint8_t {
    KAIGUAN_WAIT = 255,       // plate 1 still has cotton
    KAIGUAN_READY_ON = 254,   // plate 1 emptied: a tap switches on
    KAIGUAN_ON = 253,         // pressed on, until the finger lifts
    KAIGUAN_READY_OFF = 252,  // plate 2 filled: a tap switches off
    KAIGUAN_OFF = 251,        // pressed off
};

class MakeDollTanMianHuaView : public DropView {
public:
    static MakeDollTanMianHuaView* create() { return engine::create<MakeDollTanMianHuaView>(); }
    void onRun() override;

    engine::Node* getPart(const char* name) const;
    // The plates slide in from the left; out again, and the switch is ready with the tapping hand on it.
    void addPanZi1();
    void addPanZi2();
    void removePanZi1();
    void removePanZi2();
    // The copy lands on plate 2.
    void addMianQiu(engine::Node* copy);
    // The machine runs: cotton goes in, fluff comes out, the balls pop out one by one, plate 2 comes.
    void addKaiJi();
    // The machine stops.
    void addGuanJi();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // Cotton into the inlet, the switch, the balls onto the second plate, the switch.
    HintAction getNextAction() override;

private:
    void removePanZi(engine::Node* plate, KAIGUAN_STATE ready);
    // Moves the switch's knob to the on (down) or off (up) end of its slot.
    void moveSwitch(float y);
};
