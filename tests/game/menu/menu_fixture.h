#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/scripted_input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/ads/ad_controller.h"
#include "game/menu/level_buttons.h"
#include "game/menu/menu.h"
#include "game/menu/pop_up_offers.h"
#include "game/popup/pop_up_manager.h"
#include "game/progress/game_data.h"
#include "game/scenes/scenes.h"

namespace game::testing {

// The real "Menu" scene on a fresh engine and an empty in-memory save, with an ad facade that
// only records the reward type of each request (no ad manager behind it) and an empty "InGame".
// Arrange preferences first, then LoadMenu().
class MenuFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_.reset();  // an earlier run of a table of cases
        facade_ = nullptr;
        engine::Log::Clear();
        engine::Prefs::Use(nullptr);
        GameData::ResetStaticsForTests();
        Menu::ResetStatics();
        PopUpManager::instance.Reset();
        PopUpOffers::instance.Reset();
        AdController::instance.Reset();
        engine_ = std::make_unique<engine::Engine>();
        engine_->RegisterScene(kMenuSceneIndex, "Menu", BuildMenuScene);
        engine_->RegisterScene(kInGameSceneIndex, "InGame", [] {});
    }
    void TearDown() override {
        engine_.reset();
        Menu::ResetStatics();
        engine::Prefs::Use(nullptr);
    }

    void LoadMenu() {
        engine_->LoadSceneNow(kMenuSceneIndex);
        if (!AdController::instance) {
            engine::Object& o = engine::Object::Create("AdController");
            facade_ = &o.AddComponent<AdController>();
            facade_->SetEnabled(false);  // no start: it would load the menu again
            AdController::instance = facade_;
            engine_->DontDestroyOnLoad(o);
        }
        Frame();  // starts
    }

    void Frame() { engine_->Frame(1.0 / 60); }
    void Run(double seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i)
            Frame();
    }

    // A press and release in the middle of a widget, as the player's finger does.
    void Click(const std::string& name) {
        engine::Object* obj = engine_->FindObject(name);
        ASSERT_NE(obj, nullptr) << name;
        const engine::Vec2 p = obj->GetComponent<engine::RectTransform>()->ScreenRect().Center();
        engine::Object* hit = engine::ui::HitTest(p);
        ASSERT_TRUE(hit && (hit == obj || hit->IsChildOf(*obj)))
            << name << " is covered by " << (hit ? hit->Path() : "nothing");
        hands_.Click(p, engine::kMousePointerId);
        Frame();
        Frame();
    }
    void Back() {
        hands_.Back();
        Frame();
        Frame();
    }

    // Whether a rewarded video has been requested since the last call.
    bool VideoRequested() {
        const bool asked = facade_ && facade_->rewardType == RewardType::FrontEnd;
        if (facade_) facade_->rewardType = RewardType::None;
        return asked;
    }

    Menu& M() { return *Menu::instance; }
    PopUpManager& PopUp() { return *PopUpManager::instance; }
    engine::Object& Obj(const std::string& name) {
        engine::Object* o = engine_->FindObject(name, true);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    std::string TextOf(const std::string& name) {
        auto* t = Obj(name).GetComponent<engine::Text>();
        return t ? t->text : "<no text>";
    }
    LevelButtons& LevelButton(int level) {
        return *Obj("Level" + std::to_string(level)).GetComponent<LevelButtons>();
    }

    // Opens a page through the player's own buttons and waits for it to settle.
    void OpenLevelPage() {
        M().OnPlayAtMenu();
        Run(1.2);  // 0.6 s, then the bars' 0.25 s after 0.25 s
    }
    void OpenVehiclePage(int level = 1) {
        OpenLevelPage();
        M().OnLevelClick(level, &LevelButton(level));
        Run(1);
    }

    std::unique_ptr<engine::Engine> engine_;
    AdController* facade_ = nullptr;
    engine::ScriptedInput hands_;
};

}  // namespace game::testing
