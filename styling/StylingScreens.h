#pragma once
// The girl's screens: bath, toy play, make-up, dress-up and the show.
class ScreenTable;

void registerStylingScreens(ScreenTable& table);
