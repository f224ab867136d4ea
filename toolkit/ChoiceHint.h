#pragma once
// The idle hand on screens of categories and choices (a tray and a strip): before the first choice it
// taps a category of the tray or, while the strip shows, one of its choices; after it, nothing, so the
// next button is the next action.
#include "app/effects/HintAction.h"

class ListView;
class ToolView;

HintAction getChoiceHint(const ToolView* tray, const ListView* strip);
