#pragma once
// Counts the pop-ups opened on the current screen, so each new one is asked for touches first.
class SUIManager {
public:
    static SUIManager* getInstance();
    virtual int getSUIView_index() const { return SUIView_index; }
    virtual void setSUIView_index(int index) { SUIView_index = index; }

private:
    SUIManager() = default;
    virtual ~SUIManager() = default;
    int SUIView_index = 0;
};
