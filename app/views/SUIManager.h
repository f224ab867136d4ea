#pragma once
// Counts the pop-ups opened on the current screen, so each new one is asked for touches first.
#include <set>

class SUIManager {
public:
    static SUIManager* getInstance();
    virtual int getSUIView_index() const { return SUIView_index; }
    virtual void setSUIView_index(int index) { SUIView_index = index; }

    // The index for a pop-up entering the stage: the count, but above every index a pop-up still on
    // stage holds (pop-ups on the running scene outlive a screen change, which resets the count).
    int takeIndex();
    // The pop-up holding `index` left the stage.
    void releaseIndex(int index);

private:
    SUIManager() = default;
    virtual ~SUIManager() = default;
    int SUIView_index = 0;
    std::multiset<int> liveIndices;
};
