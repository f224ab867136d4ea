#pragma once
// The screens of the play state: the level map.
class ScreenTable;

void registerStateScreens(ScreenTable& table);
