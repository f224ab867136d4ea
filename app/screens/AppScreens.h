#pragma once
// The shell's own screens: logo and home.
class ScreenTable;

void registerAppScreens(ScreenTable& table);
