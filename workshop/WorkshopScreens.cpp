/*
 * Ties each workshop view class to its scene id in the ScreenTable it is given, one add call per
 * screen. A new workshop screen needs its header included here and a line of its own in
 * registerWorkshopScreens, with an id no other screen uses.
 */
#include "workshop/WorkshopScreens.h"

#include "app/screens/SceneIds.h"
#include "app/screens/ScreenTable.h"
#include "workshop/DollDressUpView.h"
#include "workshop/MakeDollCaiQieView.h"
#include "workshop/MakeDollFengXianView.h"
#include "workshop/MakeDollMianHuaView.h"
#include "workshop/MakeDollSaiMianHuaView.h"
#include "workshop/MakeDollSelectView.h"
#include "workshop/MakeDollTanMianHuaView.h"

void registerWorkshopScreens(ScreenTable& table) {
    table.add<MakeDollSelectView>(SCENE_MAKEDOLL_SELECT);
    table.add<MakeDollCaiQieView>(SCENE_MAKEDOLL_CAIQIE);
    table.add<MakeDollFengXianView>(SCENE_MAKEDOLL_FENGXIAN);
    table.add<MakeDollMianHuaView>(SCENE_MAKEDOLL_MIANHUA);
    table.add<MakeDollTanMianHuaView>(SCENE_MAKEDOLL_TANMIANHUA);
    table.add<MakeDollSaiMianHuaView>(SCENE_MAKEDOLL_SAIMIANHUA);
    table.add<DollDressUpView>(SCENE_DOLL_DRESSUP);
}
