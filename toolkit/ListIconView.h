#pragma once
// One entry of an item list: its picture "icon", its number and category (matched against the locks),
// and the list that owns it. Styling screens subclass it and override only onClick().
#include <cstdint>
#include <string>

#include "app/views/BaseView.h"

class ListView;

class ListIconView : public BaseView {
public:
    static ListIconView* create() { return engine::create<ListIconView>(); }

    // A touch location, passed just before the choice.
    virtual void onClick(engine::Vec2 point);
    // The entry is chosen.
    virtual void onClick();

    // The number in its category; negative for an entry that cannot be pulled out of its list.
    virtual int32_t getIconNum() const { return iconNum; }
    virtual void setIconNum(int32_t number) { iconNum = number; }
    // Free for the subclass (which sub-list the entry belongs to).
    virtual int32_t getIconStyle() const { return iconStyle; }
    virtual void setIconStyle(int32_t style) { iconStyle = style; }
    // The owning list, held weakly: the list holds the entry.
    virtual ListView* getListView() const;
    virtual void setListView(ListView* list);
    virtual bool getIsClickEffect() const { return isClickEffect; }
    virtual void setIsClickEffect(bool effect) { isClickEffect = effect; }
    virtual const std::string& getFileName() const { return fileName; }
    virtual void setFileName(const std::string& name) { fileName = name; }
    virtual const std::string& getIconName() const { return iconName; }
    virtual void setIconName(const std::string& name) { iconName = name; }

    // The picture, scaled, at the centre of an entry 1.28 times its size, and the lock badge when the
    // entry is locked; so set the name and number first.
    void addFile(const std::string& name, float scale);
    // Rings the entry with a tick ("xuanzhong") while selected (unless it has no click effect).
    void onClickEffect(bool selected);

private:
    int32_t iconNum = 0;
    int32_t iconStyle = 0;
    engine::WeakRef<engine::Node> listView;
    bool isClickEffect = true;
    std::string fileName;
    std::string iconName;
};
