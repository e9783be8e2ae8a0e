// The vehicle page: the shown vehicle and its panels, stepping, switching sets, buying with coins,
// unlocking by videos and opening every vehicle.
#include <fstream>

#include <nlohmann/json.hpp>

#include "content/content_dir.h"
#include "content/vehicle_catalogue.h"
#include "engine/anim/animator.h"
#include "game/menu/showroom_models.h"
#include "tests/game/menu/menu_fixture.h"

namespace game {
namespace {

using testing::MenuFixture;

// Steps through the vehicle page and compares what the player sees with what is stored. Two sets
// share the page, car mode 1 for rally and 2 for retro, each with its own index and list of
// models, while GameData keeps the set and a vehicle number. Stepping or switching sets changes
// the model, price, video count and the open or lock panel; buying, video rewards and the open-all
// callback change the stored unlocks and refresh the same panels. The panels slide, so their
// positions are compared once they have come to rest.
class MenuVehiclesTest : public MenuFixture {
  protected:
    // Both panels are checked because neither is in its place during a slide or after the page is
    // left; this and ShowsLockPanel() are then both false. The match is exact, so it holds only
    // once the slide has ended.
    bool ShowsOpenPanel() {
        return M().unlockItem->LocalPosition() == engine::Vec3(0, 0, 0) &&
               M().lockItem->LocalPosition() == engine::Vec3(0, -250, 0);
    }
    bool ShowsLockPanel() {
        return M().lockItem->LocalPosition() == engine::Vec3(0, 0, 0) &&
               M().unlockItem->LocalPosition() == engine::Vec3(0, -250, 0);
    }
    // Vehicles are numbered from 1 and the lists are indexed by that number directly, so slot 0 is
    // none of the numbered vehicles.
    engine::Object& Model(int carMode, int v) {
        return carMode == 1 ? *M().rallyCars[static_cast<std::size_t>(v)]
                            : *M().retroCars[static_cast<std::size_t>(v)];
    }
    void Settle() { Run(0.4); }
};

TEST_F(MenuVehiclesTest, TheStoredVehicleIsShownWithItsPrice) {
    GameData::SetVehicleNo(3);
    LoadMenu();
    EXPECT_EQ(M().currentPlayerIndex, 3);
    // The number goes to the rally set, as no other set was stored, and the retro set starts at
    // its first vehicle.
    EXPECT_EQ(M().indexRallycar, 3);
    EXPECT_EQ(M().indexRetroCar, 1);
    OpenVehiclePage();
    EXPECT_TRUE(Model(1, 3).ActiveSelf());
    EXPECT_EQ(Model(1, 3).LocalPosition(), engine::Vec3(0.2f, 1.48f, 0.69f));
    EXPECT_FALSE(M().defaultCar->ActiveSelf());
    EXPECT_EQ(M().priceText->text, "80000");
    EXPECT_EQ(M().watchToUnlockCarNText->text, "8X");
    EXPECT_TRUE(ShowsLockPanel());
    EXPECT_EQ(M().cam->GetComponent<engine::Animator>()->GetInteger("Index"), 1);
    EXPECT_EQ(M().playPS->LocalScale(), engine::Vec3(1, 1, 1));
    EXPECT_EQ(M().topBa_Playerr->LocalPosition(), engine::Vec3(0, 0, 0));
}

TEST_F(MenuVehiclesTest, TheStoredVehicleOfTheRetroSetGoesToItsOwnIndex) {
    GameData::SetCarMode(2);
    GameData::SetVehicleNo(3);
    LoadMenu();
    EXPECT_EQ(M().indexRetroCar, 3);
    EXPECT_EQ(M().indexRallycar, 1);
    EXPECT_EQ(M().GetCurrentPlayerIndex(), 3);
}

// A stored number beyond the shown set (the rally number 8 while the retro set is stored, or a
// hand-edited number) shows the set's last vehicle with its price, and stepping stays inside.
TEST_F(MenuVehiclesTest, AStoredVehicleBeyondTheSetIsClampedToIt) {
    struct Case {
        int carMode, stored, shown;
    };
    // The retro set ends at 5 and the rally set at 10, so 8 becomes 5 and 99 becomes 10. A number
    // below the set is raised to its first vehicle: -3 becomes 1.
    for (const Case c : {Case{2, 8, 5}, Case{1, 99, 10}, Case{2, -3, 1}}) {
        SCOPED_TRACE(c.stored);
        SetUp();
        GameData::SetCarMode(c.carMode);
        GameData::SetVehicleNo(c.stored);
        // The retro set opens with level 5; without it the page would show its message instead of
        // the panels.
        GameData::UnlockLevel(5, 1);
        LoadMenu();
        OpenVehiclePage();
        EXPECT_EQ(M().GetCurrentPlayerIndex(), c.shown);
        EXPECT_TRUE(Model(c.carMode, c.shown).ActiveSelf());
        EXPECT_EQ(M().priceText->text,
                  std::to_string(VehicleCatalogue::Get().Find(c.carMode, c.shown)->price));
        M().OnNextPlayer();
        EXPECT_LE(M().GetCurrentPlayerIndex(), c.carMode == 1 ? 10 : 5);
    }
}

TEST_F(MenuVehiclesTest, SteppingStopsAtBothEndsOfEachSet) {
    LoadMenu();
    OpenVehiclePage();
    EXPECT_TRUE(ShowsOpenPanel());  // vehicle 1 is always open
    M().OnPrePlayer();
    EXPECT_EQ(M().indexRallycar, 1);
    M().OnNextPlayer();
    EXPECT_EQ(M().indexRallycar, 2);
    EXPECT_FALSE(Model(1, 1).ActiveSelf());
    EXPECT_TRUE(Model(1, 2).ActiveSelf());
    EXPECT_EQ(M().priceText->text, "50000");
    // Eight of the twelve steps lead from vehicle 2 to vehicle 10; the other four must change
    // nothing.
    for (int i = 0; i < 12; ++i)
        M().OnNextPlayer();
    EXPECT_EQ(M().indexRallycar, 10);
    EXPECT_EQ(M().priceText->text, "320000");
    M().OnTapCars(2);
    for (int i = 0; i < 8; ++i)
        M().OnNextPlayer();
    EXPECT_EQ(M().indexRetroCar, 5);
    for (int i = 0; i < 8; ++i)
        M().OnPrePlayer();
    EXPECT_EQ(M().indexRetroCar, 1);
}

TEST_F(MenuVehiclesTest, EachSetKeepsTheVehicleLastShown) {
    LoadMenu();
    OpenVehiclePage();
    for (int i = 0; i < 3; ++i)
        M().OnNextPlayer();  // rally 4
    // Switching hides the model of the set left behind but keeps its index, so rally 4 comes back
    // after retro 2 was shown, and retro 2 after that.
    Click("RetroTab");
    EXPECT_EQ(GameData::GetCarMode(), 2);
    EXPECT_TRUE(M().tapType[2]->ActiveSelf());
    EXPECT_FALSE(M().tapType[1]->ActiveSelf());
    EXPECT_FALSE(Model(1, 4).ActiveSelf());
    M().OnNextPlayer();  // retro 2
    EXPECT_TRUE(Model(2, 2).ActiveSelf());
    Click("RallyTab");
    EXPECT_EQ(GameData::GetCarMode(), 1);
    EXPECT_TRUE(Model(1, 4).ActiveSelf());
    EXPECT_FALSE(Model(2, 2).ActiveSelf());
    M().OnTapCars(2);
    EXPECT_EQ(M().GetCurrentPlayerIndex(), 2);
}

TEST_F(MenuVehiclesTest, TheRetroSetWaitsForLevelFive) {
    LoadMenu();
    OpenVehiclePage();
    Click("RetroTab");
    // The message replaces both panels, which are deactivated as objects rather than slid away, so
    // returning to the rally set has to activate them again.
    EXPECT_TRUE(M().messagePlayerUnlock->ActiveSelf());
    EXPECT_FALSE(M().unlockItem->ActiveSelf());
    EXPECT_FALSE(M().lockItem->ActiveSelf());
    Click("RallyTab");
    EXPECT_FALSE(M().messagePlayerUnlock->ActiveSelf());
    EXPECT_TRUE(M().unlockItem->ActiveSelf());

    GameData::UnlockLevel(5, 1);
    Click("RetroTab");
    EXPECT_FALSE(M().messagePlayerUnlock->ActiveSelf());
    EXPECT_TRUE(M().unlockItem->ActiveSelf());
}

TEST_F(MenuVehiclesTest, BuyingWithCoinsOpensOnlyThatVehicleOfThatSet) {
    GameData::SetCoins(60000);
    LoadMenu();
    OpenVehiclePage();
    M().OnNextPlayer();
    Click("VehicleBuy");
    EXPECT_EQ(GameData::GetCoins(), 10000);
    // IsVehicleUnlock() takes the number first and the set second, the reverse of Model(). The
    // price of 50000 leaves 10000 of the 60000 coins, and vehicle 2 of the retro set stays locked.
    EXPECT_TRUE(GameData::IsVehicleUnlock(2, 1));
    EXPECT_FALSE(GameData::IsVehicleUnlock(2, 2));
    EXPECT_EQ(TextOf("VehicleCoins"), "10000");
    EXPECT_EQ(TextOf("MenuCoins"), "10000");
    EXPECT_TRUE(PopUp().IsShown());
    EXPECT_EQ(PopUp().Layout(), PopUpManager::yesNo);
    EXPECT_EQ(PopUp().destMTxt->text, "You just unlock a new Jeeps");
    Settle();
    EXPECT_TRUE(ShowsOpenPanel());
}

TEST_F(MenuVehiclesTest, TooFewCoinsOrAnOwnedVehicleChargeNothing) {
    GameData::SetCoins(40000);
    LoadMenu();
    OpenVehiclePage();
    M().OnNextPlayer();
    M().BuyCarusingCoins();
    EXPECT_EQ(GameData::GetCoins(), 40000);
    EXPECT_FALSE(GameData::IsVehicleUnlock(2, 1));
    EXPECT_FALSE(PopUp().IsShown());

    // An owned vehicle is never sold a second time.
    GameData::SetCoins(200000);
    // This opens the vehicle in storage without going through the page, and 200000 coins would
    // cover its price of 50000, so BuyCarusingCoins() has to notice the ownership itself.
    GameData::UnLockVehicle(2, 1);
    M().BuyCarusingCoins();
    EXPECT_EQ(GameData::GetCoins(), 200000);
    EXPECT_FALSE(PopUp().IsShown());
}

TEST_F(MenuVehiclesTest, VideosOpenAVehicleAndTheLastOneIsNotStored) {
    LoadMenu();
    OpenVehiclePage();
    M().OnNextPlayer();
    EXPECT_EQ(M().watchToUnlockCarNText->text, "6X");
    Click("VehicleWatch");
    EXPECT_EQ(M().rewardFor, "Car");
    EXPECT_TRUE(VideoRequested());
    EXPECT_EQ(PopUp().Layout(), PopUpManager::retry);
    EXPECT_EQ(PopUp().titleTxt->text, "LOADING");
    // Each OnCallBackVideo() delivers one reward directly. The next video is requested after a
    // pause, so 0.6 s pass before the check. After three rewards the label reads 6 - 3 = 3X.
    for (int i = 1; i <= 5; ++i) {
        M().OnCallBackVideo();
        Run(0.6);
        EXPECT_TRUE(VideoRequested());  // the next one starts by itself
        if (i == 3) {
            EXPECT_EQ(M().watchToUnlockCarNText->text, "3X");
            EXPECT_EQ(GameData::AlreadyWatchVideo(2, "Car"), 3);
            EXPECT_EQ(PopUp().titleTxt->text, "LOADING");  // the please-wait popup stays
        }
    }
    EXPECT_FALSE(GameData::IsVehicleUnlock(2, 1));
    M().OnCallBackVideo();  // the sixth
    EXPECT_TRUE(GameData::IsVehicleUnlock(2, 1));
    // The sixth reward opens the vehicle without raising the stored count, which stays at 5, so
    // the label reads 6 - 5 = 1X. Clearing watchCount and rewardFor ends the sequence, and no
    // further video is requested.
    EXPECT_EQ(GameData::AlreadyWatchVideo(2, "Car"), 5);
    EXPECT_EQ(M().watchCount, 0);
    EXPECT_EQ(M().rewardFor, "");
    EXPECT_EQ(PopUp().Layout(), PopUpManager::yesNo);
    EXPECT_EQ(PopUp().destMTxt->text, "You just unlock a new Jeeps");
    EXPECT_EQ(M().watchToUnlockCarNText->text, "1X");
    Run(1);
    EXPECT_FALSE(VideoRequested());
    EXPECT_TRUE(ShowsOpenPanel());
}

TEST_F(MenuVehiclesTest, AnUnfinishedSequenceContinuesWithTheNextReward) {
    LoadMenu();
    OpenVehiclePage();
    M().OnNextPlayer();
    // The argument takes precedence over the catalogue's six videos, so two rewards are enough.
    // They arrive with no frames between them: the count follows the rewards and does not wait for
    // the next request.
    M().UnlockUpgradeByVideo(2);  // a total given by the button
    EXPECT_EQ(M().watchToUnlockCarNText->text, "2X");
    M().OnCallBackVideo();
    M().OnCallBackVideo();
    EXPECT_TRUE(GameData::IsVehicleUnlock(2, 1));
}

TEST_F(MenuVehiclesTest, PlayStoresTheShownVehicle) {
    GameData::UnLockVehicle(3, 2);
    LoadMenu();
    OpenVehiclePage();
    M().OnTapCars(2);
    M().OnNextPlayer();
    M().OnNextPlayer();
    M().OnPlayAt_Player();
    EXPECT_EQ(GameData::GetVehicleNo(), 3);
    EXPECT_EQ(GameData::GetCarMode(), 2);
    EXPECT_EQ(M().cam->GetComponent<engine::Animator>()->GetInteger("Index"), 0);
}

TEST_F(MenuVehiclesTest, OpeningEveryVehicleRefreshesThePageOnScreen) {
    LoadMenu();
    OpenVehiclePage();
    M().OnNextPlayer();
    Settle();
    // The lock panel must be seen first, or the open panel later would not prove that the callback
    // refreshed the page.
    ASSERT_TRUE(ShowsLockPanel());
    M().CallBackUnlockAllVehiclePurchased();
    Settle();
    EXPECT_TRUE(ShowsOpenPanel());
    // The numbers 0 to 19 reach past the ends of both sets, so the callback opens numbers that no
    // catalogue vehicle has as well.
    for (int v = 0; v <= 19; ++v) {
        EXPECT_TRUE(GameData::IsVehicleUnlock(v, 1));
        EXPECT_TRUE(GameData::IsVehicleUnlock(v, 2));
    }
}

TEST_F(MenuVehiclesTest, LeavingThePageParksItsParts) {
    LoadMenu();
    OpenVehiclePage();
    M().OnPlayerSelectionClose();
    Run(0.4);
    EXPECT_EQ(M().topBa_Playerr->LocalPosition(), engine::Vec3(0, 250, 0));
    EXPECT_EQ(M().nextPlayerBtn->LocalScale(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(M().unlockItem->LocalPosition(), engine::Vec3(0, -250, 0));
    EXPECT_EQ(M().lockItem->LocalPosition(), engine::Vec3(0, -250, 0));
    EXPECT_TRUE(M().rallyCars[1]->ActiveSelf());  // the model stays on the turntable
    EXPECT_FALSE(M().defaultCar->ActiveSelf());
}

// The shipped catalogue with one more vehicle at the end of each set, in use until the test ends.
class AddedVehicleTest : public MenuVehiclesTest {
  protected:
    void SetUp() override {
        MenuVehiclesTest::SetUp();
        // The longer catalogue is put in use after the base fixture is up and before any
        // LoadMenu(), so the menu builds its models and labels from it.
        std::ifstream file(ContentDir() / "vehicles.json");
        nlohmann::json j = nlohmann::json::parse(file);
        const struct {
            const char* set;
            const char* name;
            int price;
            int videos;
        } added[] = {{"rally", "Test Rally", 345000, 12}, {"retro", "Test Retro", 99000, 7}};
        for (const auto& a : added) {
            // Copying the set's last entry keeps the fields not named here, so the new vehicle
            // parses like its neighbour and differs only in name, price and videos.
            nlohmann::json v = j[a.set].back();
            v["name"] = a.name;
            v["price"] = a.price;
            v["videos"] = a.videos;
            j[a.set].push_back(v);
        }
        std::string error;
        catalogue_ = VehicleCatalogue::Parse(j.dump(), "vehicles.json", error);
        ASSERT_TRUE(catalogue_) << error;
        VehicleCatalogue::Use(&*catalogue_);
    }
    void TearDown() override {
        MenuVehiclesTest::TearDown();
        // Use() was given a pointer into catalogue_, so it is reset before the fixture and that
        // member are destroyed. The base fixture comes down first, while the longer catalogue is
        // still in use.
        VehicleCatalogue::Use(nullptr);
    }
    std::optional<VehicleCatalogue> catalogue_;
};

TEST_F(AddedVehicleTest, IsOnTheVehiclePageWithItsPriceAndVideos) {
    GameData::SetCoins(400000);
    LoadMenu();
    // Slot 0 adds one to each list: 10 + 1 + 1 = 12 and 5 + 1 + 1 = 7. The badge counts the
    // vehicles alone, 11 + 6 = 17.
    ASSERT_EQ(M().rallyCars.size(), 12u);
    ASSERT_EQ(M().retroCars.size(), 7u);
    const engine::Object* badge = Obj("VehiclesBadge").Find("Text");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->GetComponent<engine::Text>()->text, "17 VEHICLES");
    OpenVehiclePage();
    for (int i = 0; i < 12; ++i)
        M().OnNextPlayer();
    EXPECT_EQ(M().indexRallycar, 11);  // and no further
    EXPECT_TRUE(Model(1, 11).ActiveSelf());
    EXPECT_EQ(M().priceText->text, "345000");
    EXPECT_EQ(M().watchToUnlockCarNText->text, "12X");
    // The name label is given a frame to follow the step; the price and video count are already
    // right without one.
    Frame();
    EXPECT_EQ(TextOf("VehicleName"), "Test Rally");
    Click("VehicleBuy");
    EXPECT_EQ(GameData::GetCoins(), 55000);
    EXPECT_TRUE(GameData::IsVehicleUnlock(11, 1));

    // The retro set keeps its own prices: its sixth vehicle is not the rally set's sixth.
    M().OnTapCars(2);
    for (int i = 0; i < 8; ++i)
        M().OnNextPlayer();
    EXPECT_EQ(M().indexRetroCar, 6);
    EXPECT_TRUE(Model(2, 6).ActiveSelf());
    EXPECT_EQ(M().priceText->text, "99000");
    EXPECT_EQ(M().watchToUnlockCarNText->text, "7X");
}

// The showroom camera stands back for a big vehicle, and only for the one on the turntable: the
// main page shows the default car whatever vehicle is stored.
TEST_F(MenuVehiclesTest, TheCameraFramesTheVehicleOnTheTurntable) {
    int biggest = 1;
    float widest = 1;
    for (int v = 1; v <= 10; ++v) {
        const float s = ShowroomFramingScale(VehicleCatalogue::Get().Find(1, v)->setup);
        if (s > widest) widest = s, biggest = v;
    }
    ASSERT_GT(widest, 1.05f) << "no vehicle of the rally set needs the camera further out";
    const auto distance = [&] {
        // M() is asked again on each call, because the second SetUp() and LoadMenu() bring a new
        // menu with its own camera.
        const auto* framing = M().cam->GetComponent<ShowroomFraming>();
        return glm::length(M().cam->LocalPosition() - framing->turntableSpot);
    };
    GameData::SetVehicleNo(1);
    LoadMenu();
    Run(1);
    const float smallOnMain = distance();
    SetUp();
    GameData::SetVehicleNo(biggest);
    LoadMenu();
    Run(1);
    EXPECT_NEAR(distance(), smallOnMain, 1e-3f) << "the main page shows the default car";
    OpenVehiclePage();
    Run(1);
    EXPECT_TRUE(Model(1, biggest).ActiveSelf());
    // The factor 1.04 stays just under the 1.05 demanded of the widest framing scale above, so a
    // camera that ignored the vehicle would fail here.
    EXPECT_GT(distance(), smallOnMain * 1.04f) << "the vehicle page frames the big vehicle";
}

}  // namespace
}  // namespace game
