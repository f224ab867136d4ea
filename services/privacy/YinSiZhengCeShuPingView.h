#pragma once
// The privacy-policy label of the home screen, in the current language; a tap asks the host to show
// its privacy-policy page.
#include "app/views/ReaderManager.h"
#include "services/language/LanguagePictureView.h"

class YinSiZhengCeShuPingView : public LanguagePictureView {
public:
    static YinSiZhengCeShuPingView* create() { return engine::create<YinSiZhengCeShuPingView>(); }
    YinSiZhengCeShuPingView()
        : LanguagePictureView("yinsizhengce/yinsizhengce_shuping.csb", ALIGN_BOTTOM_CENTER, "yinsizhengce") {}

protected:
    void onClickPicture() override;
};
