#pragma once
// The girl's screens: bath, toy play, make-up, dress-up and the show; and the photo pop-up behind the
// bar's save button.
class ScreenTable;

void registerStylingScreens(ScreenTable& table);
