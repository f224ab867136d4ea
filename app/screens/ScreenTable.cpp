/*
 * Keeps one factory per scene id and calls it on each create, so no view is cached here.
 */
#include "app/screens/ScreenTable.h"

ScreenTable* ScreenTable::getInstance() {
    static ScreenTable* table = new ScreenTable();
    return table;
}

void ScreenTable::add(int scene, Factory factory) {
    factories_[scene] = factory;
}

BaseView* ScreenTable::create(int scene) const {
    // Uses find, since indexing would insert a null factory for an unknown id.
    auto it = factories_.find(scene);
    return it == factories_.end() ? nullptr : it->second();
}
