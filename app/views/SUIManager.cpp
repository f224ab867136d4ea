/*
 * Hands out pop-up indices that stay above those still held, even after the count is reset.
 */
#include "app/views/SUIManager.h"

#include <algorithm>

SUIManager* SUIManager::getInstance() {
    static SUIManager* manager = new SUIManager();
    return manager;
}

int SUIManager::takeIndex() {
    int index = getSUIView_index();
    // With 5 still held and the count back at 0, the next index is 6.
    if (!liveIndices.empty()) index = std::max(index, *liveIndices.rbegin() + 1);
    liveIndices.insert(index);
    setSUIView_index(index + 1);
    return index;
}

void SUIManager::releaseIndex(int index) {
    if (auto held = liveIndices.find(index); held != liveIndices.end()) liveIndices.erase(held);
}
