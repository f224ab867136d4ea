#pragma once
// The driver's `show FILE`: puts the scene document FILE on a sheet above everything the game shows,
// centred and scaled to fit the 680 × 1024 design as the game places its foregrounds, over a neutral
// background that takes every touch. A later `show` replaces the sheet. The sheet is the scene's child
// "review_sheet" and the document's tree its child, so scripts can find, expect and shoot its nodes.
namespace hosts {

void registerReviewSheetCommand();

}  // namespace hosts
