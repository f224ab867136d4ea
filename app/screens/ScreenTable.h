#pragma once
// Which view each scene id builds. Every screen folder adds its own screens from one registration
// function that start-up calls (AppDelegate), so the switcher knows no screen class.
#include <map>

class BaseView;

class ScreenTable {
public:
    using Factory = BaseView* (*)();

    static ScreenTable* getInstance();

    // Replaces what the id built before: registering again is harmless.
    void add(int scene, Factory factory);
    template <class View>
    void add(int scene) {
        add(scene, []() -> BaseView* { return View::create(); });
    }
    // The new view of the id, or null when no screen is registered under it.
    BaseView* create(int scene) const;

private:
    ScreenTable() = default;
    std::map<int, Factory> factories_;
};
