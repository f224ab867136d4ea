#pragma once
// The toy workshop's screens, from choosing the animal to dressing the toy.
class ScreenTable;

void registerWorkshopScreens(ScreenTable& table);
