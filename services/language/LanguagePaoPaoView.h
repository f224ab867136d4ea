#pragma once
// The language bubble of the home screen: shows the current language's name; a tap opens the picker.
#include "app/views/ReaderManager.h"
#include "services/language/LanguagePictureView.h"

class LanguagePaoPaoView : public LanguagePictureView {
public:
    static LanguagePaoPaoView* create() { return engine::create<LanguagePaoPaoView>(); }
    LanguagePaoPaoView()
        : LanguagePictureView("language/language_paopao.csb", ALIGN_RIGHT_BOTTOM, "paopao") {}

protected:
    void onClickPicture() override;
};
