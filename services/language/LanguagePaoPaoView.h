#pragma once
// The language bubble of the home screen: shows the current language's name; a tap opens the picker.
// It is placed as the home screen's foreground is, so that it stays over the panda's head.
#include "app/views/ReaderManager.h"
#include "services/language/LanguagePictureView.h"

class LanguagePaoPaoView : public LanguagePictureView {
public:
    static LanguagePaoPaoView* create() { return engine::create<LanguagePaoPaoView>(); }
    LanguagePaoPaoView() : LanguagePictureView("language/language_paopao.csb", ALIGN_CENTER, "paopao") {}

protected:
    void onClickPicture() override;
};
