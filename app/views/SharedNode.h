#pragma once
// Process-wide node singletons (the layers): made on first use and kept for the whole run. The
// singleton holds one reference of its own, so the node outlives every tree it is put into.
template <class T>
T* sharedNode() {
    static T* instance = [] {
        T* node = T::create();
        node->retain();
        return node;
    }();
    return instance;
}
