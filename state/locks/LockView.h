#pragma once
// The lock badge on a locked item or tool.
#include "app/views/BaseView.h"

class LockView : public BaseView {
public:
    static LockView* create() { return engine::create<LockView>(); }
    bool init() override;
    // The badge picture, named "lock", at the badge's origin.
    void addLockPng();
    // Puts the picture on again (an item shown in a new cell).
    void changeLockPng();
};
