#pragma once
// Base of the publisher's cross-promotion views: pop-ups asked for touches before every other one.
// Filling their icon slots from the app list comes with cross-promotion.
#include "app/views/PopupView.h"

class KQAppBaseView : public SUIADView {};
