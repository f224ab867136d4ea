#include "hosts/layout/LayoutTable.h"

namespace hosts {

// Paths start under the view named first (see matchAll); a support may end in a rectangle
// [x0,y0,x1,y1] of the matched node's own picture (design points, y up) for a floor or a stage drawn
// into a background.
const std::vector<LayoutRow>& layoutTable() {
    using R = LayoutRole;
    static const std::vector<LayoutRow> table = {
        // The button bar, over every screen it shows on.
        {"", R::Hud, "@ButtonLayer/@Menu/@MenuItemImage"},
        {"", R::Hud, "@ButtonLayer/@KQAppZhuAnNiuView/root/app_btn"},

        {"HomeView", R::Face, "//tuzi/eyes"},
        {"HomeView", R::Face, "//tuzi/mouth"},
        {"HomeView", R::Face, "//xiongmao/eyes"},
        {"HomeView", R::Face, "//xiongmao/mouth"},
        {"HomeView", R::Reach, "//start"},
        // The two toys stand on the floor drawn into the background, below the skirting board.
        {"HomeView", R::Prop, "//tuzi", "root/bg[0,0,680,300]"},
        {"HomeView", R::Prop, "//xiongmao", "root/bg[0,0,680,300]"},
        {"HomeView", R::Hud, "@KQAppHomeView/root/app_btn"},
        {"HomeView", R::Hud, "@KQAppHomeView/root/app/item"},
        {"HomeView", R::Hud, "@RateUsView/root/common"},
        {"HomeView", R::Words, "@KQAppHomeView/root/app/item/name"},
        {"HomeView", R::Languages, "@LanguagePaoPaoView/root/paopao"},
        {"HomeView", R::Languages, "@YinSiZhengCeShuPingView/root/yinsizhengce"},
        {"LanguageView", R::Reach, "//language"},
        {"LanguageView", R::Hud, "//close"},
        {"KQAppView", R::Hud, "fanhui"},
        {"KQAppView", R::Reach, "//app/app/item"},
        {"KQAppView", R::Words, "//app/app/item/name"},
        {"KQAppTuiChuView", R::Reach, "root/tuichu/tuichu"},
        {"KQAppTuiChuView", R::Reach, "root/tuichu/gengguo"},
        {"KQAppTuiChuView", R::Reach, "root/tuichu/close"},
        {"KQAppTuiChuView", R::Reach, "root/tuichu/app/item"},
        {"KQAppTuiChuView", R::Words, "root/tuichu/app/item/name"},

        {"MapView", R::Reach, "//level"},
        {"MapView", R::Hud, "@KQAppDiTuView/root"},

        {"MakeDollSelectView", R::Reach, "//doll"},
        // Hint cards of the step screens: the card and its button.
        {"MakeDollDialogView", R::Reach, "//kuang"},
        {"MakeDollDialogView", R::Reach, "//ok"},
        {"DollDressUpDialogView", R::Reach, "//kuang"},
        {"DollDressUpDialogView", R::Reach, "//ok"},
        {"BateDialogView", R::Reach, "//kuang"},
        {"BateDialogView", R::Reach, "//ok"},
        {"MakeUpDialogView", R::Reach, "//kuang"},
        {"MakeUpDialogView", R::Reach, "//ok"},
        {"DressUpDialogView", R::Reach, "//kuang"},
        {"DressUpDialogView", R::Reach, "//ok"},

        {"MakeDollCaiQieView", R::Reach, "@MakeDollCaiQieToolView//tool1/*"},
        {"MakeDollCaiQieView", R::Hud, "//doll/bu/jindu"},
        {"MakeDollCaiQieView", R::Reach, "//doll/bu/zangwu"},
        {"MakeDollCaiQieView", R::Reach, "//doll/*/bu/*"},
        {"MakeDollCaiQieView", R::Reach, "@MakeDollCaiQieLanZiView/root/lanzi"},
        {"MakeDollCaiQieView", R::Reach, "//doll/pintu"},
        // The jigsaw's loose pieces: each where nothing else is.
        {"MakeDollCaiQieView", R::Loose, "@MakeDollCaiQieLanZiView/root/bu/*"},

        {"MakeDollFengXianView", R::Hud, "//pro"},
        {"MakeDollFengXianView", R::Reach, "//doll/doll/bu"},

        {"MakeDollMianHuaView", R::Reach, "//shu"},
        {"MakeDollMianHuaView", R::Reach, "//panzi"},
        {"MakeDollMianHuaView", R::Prop, "//shu", "//di"},

        {"MakeDollTanMianHuaView", R::Reach, "//kaiguan"},
        {"MakeDollTanMianHuaView", R::Reach, "//panzi1"},
        {"MakeDollTanMianHuaView", R::Reach, "//panzi2"},

        {"MakeDollSaiMianHuaView", R::Reach, "//doll"},
        {"MakeDollSaiMianHuaView", R::Hud, "@MakeDollSaiMianHuaToolView//tool1"},

        {"DollDressUpView", R::Reach, "@DollDressUpToolView//tool1/*"},
        {"DollDressUpView", R::Hud, "@DollDressUpListView//bg"},
        // The toy stands on the stage's disc, drawn into the background.
        {"DollDressUpView", R::Prop, "root/doll", "root/bg[0,90,680,300]"},

        {"BateView", R::Face, "//xizao/face"},
        {"BateView", R::Reach, "//xizao/yugang_qian"},
        {"BateView", R::Hud, "@BateToolView"},
        {"BateView", R::Hud, "//jindu"},

        {"Bate2View", R::Face, "//girl/face"},
        {"Bate2View", R::Reach, "//wawa"},

        {"MakeUpView", R::Face, "//face"},
        {"MakeUpView", R::Hud, "@MakeUpToolView//bg"},
        {"MakeUpView", R::Hud, "@MakeUpListView//bg"},

        {"DressUpView", R::Face, "//girl/face/lian"},
        {"DressUpView", R::Hud, "@DressUpToolView//tool_bg"},
        {"DressUpView", R::Hud, "@DressUpListView//bg"},

        {"ShowView", R::Face, "//girl/face/lian"},
        {"ShowView", R::Reach, "//baby"},
        {"ShowView", R::Reach, "//girl"},
        {"ShowView", R::Hud, "//xiangji"},
        // The girl and her toy stand on the stage's boards, drawn into the background.
        {"ShowView", R::Prop, "//girl", "root/bg[0,0,680,300]"},
        {"ShowView", R::Prop, "//baby", "root/bg[0,0,680,300]"},

        {"PrintScreenView", R::Reach, "//photo"},
        {"PrintScreenView", R::Reach, "//email"},
        {"PrintScreenView", R::Reach, "//close"},

        // The grown-ups' question: its keys and close button, its instruction in every language.
        {"ParentalGateView", R::Reach, "root/panel/key"},
        {"ParentalGateView", R::Reach, "root/panel/close"},
        {"ParentalGateView", R::Languages, "root/panel/words"},

        {"AlbumView", R::Reach, "//close"},
        {"AlbumView", R::Reach, "//entry"},
        {"AlbumView", R::Reach, "//print"},
        {"AlbumView", R::Reach, "//remove"},
        {"AlbumView", R::Languages, "//title"},

        {"VideoFailView", R::Reach, "//ok"},
    };
    return table;
}

}  // namespace hosts
