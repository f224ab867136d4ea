#pragma once
// The choices of the current run, carried from screen to screen: the toy being made, how the toy and
// the girl are dressed and made up, the saved face and toy pictures, and the banner state that the
// host bridge shares. Nothing here is stored between runs.
#include "engine/core/Ref.h"

namespace engine {
// A forward declaration is enough here because the canvas accessors, constructor and destructor
// are defined in DataManager.cpp, where the type is complete. Moving them inline would make each
// including file need the full class.
class RenderCanvas;
}

class DataManager {
public:
    static DataManager* getInstance();

    virtual bool getFirstHome() const { return firstHome; }
    virtual void setFirstHome(bool value) { firstHome = value; }
    virtual int getMeiMao() const { return meiMao; }
    virtual void setMeiMao(int value) { meiMao = value; }
    virtual int getYanYing() const { return yanYing; }
    virtual void setYanYing(int value) { yanYing = value; }
    virtual int getYanXian() const { return yanXian; }
    virtual void setYanXian(int value) { yanXian = value; }
    virtual int getJieMao() const { return jieMao; }
    virtual void setJieMao(int value) { jieMao = value; }
    virtual int getSaiHong() const { return saiHong; }
    virtual void setSaiHong(int value) { saiHong = value; }
    virtual int getKouHong() const { return kouHong; }
    virtual void setKouHong(int value) { kouHong = value; }
    virtual int getDressYanJing() const { return dressYanJing; }
    virtual void setDressYanJing(int value) { dressYanJing = value; }
    virtual int getDressTouFa() const { return dressTouFa; }
    virtual void setDressTouFa(int value) { dressTouFa = value; }
    virtual int getDressErHuan() const { return dressErHuan; }
    virtual void setDressErHuan(int value) { dressErHuan = value; }
    virtual int getDressXiangLian() const { return dressXiangLian; }
    virtual void setDressXiangLian(int value) { dressXiangLian = value; }
    virtual int getDressLianYiQun() const { return dressLianYiQun; }
    virtual void setDressLianYiQun(int value) { dressLianYiQun = value; }
    virtual int getDressXieZi() const { return dressXieZi; }
    virtual void setDressXieZi(int value) { dressXieZi = value; }
    virtual int getSelectDoll() const { return selectDoll; }
    virtual void setSelectDoll(int value) { selectDoll = value; }
    virtual int getDollDressYanSe() const { return dollDressYanSe; }
    virtual void setDollDressYanSe(int value) { dollDressYanSe = value; }
    virtual int getDollDressHuaWen() const { return dollDressHuaWen; }
    virtual void setDollDressHuaWen(int value) { dollDressHuaWen = value; }
    virtual int getDollDressYiFu() const { return dollDressYiFu; }
    virtual void setDollDressYiFu(int value) { dollDressYiFu = value; }
    virtual int getDollDressZhuangShi() const { return dollDressZhuangShi; }
    virtual void setDollDressZhuangShi(int value) { dollDressZhuangShi = value; }
    virtual int getDollDressZuiBa() const { return dollDressZuiBa; }
    virtual void setDollDressZuiBa(int value) { dollDressZuiBa = value; }
    virtual int getDollDressYanJing() const { return dollDressYanJing; }
    virtual void setDollDressYanJing(int value) { dollDressYanJing = value; }
    virtual int getDollDressBiZi() const { return dollDressBiZi; }
    virtual void setDollDressBiZi(int value) { dollDressBiZi = value; }
    // The saved pictures: the play state keeps one reference on each, so a canvas outlives the
    // screen that made it; setting another releases the previous one, null lets go.
    virtual engine::RenderCanvas* getSaveFace() const;
    virtual void setSaveFace(engine::RenderCanvas* canvas);
    virtual engine::RenderCanvas* getSaveDoll() const;
    virtual void setSaveDoll(engine::RenderCanvas* canvas);
    virtual bool getBannerVisible() const { return bannerVisible; }
    virtual void setBannerVisible(bool value) { bannerVisible = value; }
    virtual bool getBannerSuccess() const { return bannerSuccess; }
    virtual void setBannerSuccess(bool value) { bannerSuccess = value; }
    // Whether the host shows adverts this run (asked once at start-up): without them there is no
    // banner, no interstitial and nothing locked behind a video.
    virtual bool getAdverts() const { return adverts; }
    virtual void setAdverts(bool value) { adverts = value; }

private:
    // With construction and destruction private, outside code gets the object through getInstance
    // and can't delete it.
    DataManager();
    virtual ~DataManager();

    bool firstHome = false;
    bool adverts = true;
    // The defaults are not uniform, so one common reset value would not restore the starting
    // state: meiMao, yanXian and kouHong begin at 2, while yanYing, jieMao and saiHong begin at 1.
    int meiMao = 2;
    int yanYing = 1;
    int yanXian = 2;
    int jieMao = 1;
    int saiHong = 1;
    int kouHong = 2;
    int dressYanJing = 1;
    int dressTouFa = 1;
    int dressErHuan = 0;
    int dressXiangLian = 0;
    int dressLianYiQun = 1;
    int dressXieZi = 1;
    int selectDoll = 1;
    int dollDressYanSe = 1;
    // Among the toy's values this one, dollDressYiFu and dollDressZhuangShi begin at 0 and the
    // rest at 1, so readers must be ready for 0.
    int dollDressHuaWen = 0;
    int dollDressYiFu = 0;
    int dollDressZhuangShi = 0;
    int dollDressZuiBa = 1;
    int dollDressYanJing = 1;
    int dollDressBiZi = 1;
    // Both references start empty, so the getters return null until a canvas has been stored.
    engine::RefPtr<engine::RenderCanvas> saveFace;
    engine::RefPtr<engine::RenderCanvas> saveDoll;
    // Nothing in this class links the two flags; setting one leaves the other as it was.
    bool bannerVisible = false;
    bool bannerSuccess = false;
};
