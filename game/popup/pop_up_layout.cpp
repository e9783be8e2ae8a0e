// The popup's widget tree: a shade over the screen, a rounded panel with a ribbon title, three
// text lines and the button groups. The ok, no and close buttons close it.
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/kit/widget_kit.h"
#include "game/popup/pop_up_manager.h"

namespace game {

PopUpManager& BuildPopUp(engine::Object& canvas) {
    namespace pal = kit::palette;
    engine::Object& root = kit::Fill(canvas, "PopUp");
    root.AddComponent<engine::Image>().color = pal::dim;  // the shade: the popup is modal
    root.SetLocalScale({0, 0, 1});
    auto& popup = root.AddComponent<PopUpManager>();

    engine::Object& panel =
        kit::Picture(root, "Panel", {0, 0}, {1080, 680}, "panel_round", pal::panel).GetObject();
    engine::Image& ribbon =
        kit::Picture(panel, "Ribbon", {0, 300}, {720, 140}, "ribbon", pal::orange);
    popup.titleTxt = &kit::Label(ribbon.GetObject(), "Title", {0, 0}, {700, 130}, "", 72);
    popup.destTTxt = &kit::Label(panel, "Top", {0, 160}, {1000, 90}, "", 56, pal::deepBlue);
    popup.destMTxt = &kit::Label(panel, "Middle", {0, 50}, {1000, 110}, "", 44, pal::dark);
    popup.destBTxt = &kit::Label(panel, "Bottom", {0, -60}, {1000, 100}, "", 38, pal::dark);

    engine::Object& okGroup = kit::Widget(panel, "OkGroup", {0, -220}, {1000, 160});
    engine::Button& ok = kit::MakeButton(okGroup, "PopUpOk", {0, 0}, {340, 130}, "button_green",
                                         pal::green, "OK", 60);
    kit::Bind(ok, popup, &PopUpManager::OnClosePopUP);
    popup.okGroup = &okGroup;
    popup.okBtn = &ok;

    engine::Object& yesNo = kit::Widget(panel, "YesNoGroup", {0, -220}, {1000, 160});
    engine::Button& yes = kit::MakeButton(yesNo, "PopUpYes", {190, 0}, {320, 130}, "button_green",
                                          pal::green, "YES", 60);
    engine::Button& no =
        kit::MakeButton(yesNo, "PopUpNo", {-190, 0}, {320, 130}, "button_red", pal::red, "NO", 60);
    kit::Bind(no, popup, &PopUpManager::OnClosePopUP);
    popup.yesNoGroup = &yesNo;
    popup.yesBtn = &yes;
    popup.noBtn = &no;

    engine::Button& retry = kit::MakeButton(panel, "PopUpRetry", {0, -220}, {360, 130},
                                            "button_yellow", pal::orange, "RETRY", 60);
    popup.retryBtn = &retry;

    // Always there, so that a video that never comes cannot hold the player.
    engine::Button& x = kit::MakeButton(panel, "PopUpClose", {-50, -50}, {90, 90}, "icon_close",
                                        pal::red, {}, 40, {1, 1});
    kit::Bind(x, popup, &PopUpManager::OnClosePopUP);

    okGroup.SetActive(false);
    yesNo.SetActive(false);
    retry.GetObject().SetActive(false);
    return popup;
}

}  // namespace game
