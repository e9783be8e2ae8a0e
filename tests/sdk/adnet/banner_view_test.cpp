/*
 * Drives banner views through the simulated ad network and checks what the game would see: the
 * order of events, the widget on the advert layer and the network's own list of banners. A test
 * makes a view with its handlers already connected, calls `LoadAd`, then runs time forward,
 * because the answer comes later and not inside the call. Runs of 0.6 seconds are long enough for
 * one load to be answered, and the reload test relies on 0.3 being too short. The network holds on
 * to a view until `Destroy`, so letting go of the pointer does not remove a banner.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "sdk/adnet/ad_widgets.h"
#include "sdk/adnet/banner_view.h"
#include "tests/sdk/adnet/network_fixture.h"

namespace sdk::adnet::testing {
namespace {

class BannerViewTest : public NetworkTest {
  protected:
    // The handlers are connected before the caller can load, so no event is missed. All views made
    // in one test write to the same `events` list, in the order raised.
    std::shared_ptr<BannerView> Make(AdSize size = AdSize::Banner(),
                                     AdPosition pos = AdPosition::Top) {
        auto v = BannerView::Create("unit", size, pos);
        v->OnBannerAdLoaded.Connect([this] { events.push_back("loaded"); });
        v->OnBannerAdLoadFailed.Connect([this](LoadAdError) { events.push_back("failed"); });
        v->OnAdImpressionRecorded.Connect([this] { events.push_back("impression"); });
        v->OnAdPaid.Connect([this](AdValue) { events.push_back("paid"); });
        v->OnAdClicked.Connect([this] { events.push_back("clicked"); });
        v->OnAdFullScreenContentOpened.Connect([this] { events.push_back("opened"); });
        v->OnAdFullScreenContentClosed.Connect([this] { events.push_back("closed"); });
        return v;
    }
    std::vector<std::string> events;
};

TEST_F(BannerViewTest, DisplayedOnceLoadedWithoutAShowCall) {
    auto v = Make();
    EXPECT_FALSE(v->IsVisible());
    v->LoadAd({});
    EXPECT_TRUE(v->IsLoading());
    RunFor(0.6);
    EXPECT_TRUE(v->IsVisible());
    // The extra frame leaves time for the impression and paid events to be delivered before the
    // list is compared.
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "impression", "paid"}));
    engine::Object* w = v->Widget();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->ActiveInHierarchy());
    EXPECT_EQ(w->name, "AdBanner" + std::to_string(v->Id()));
    EXPECT_EQ(w->Find("AdLabel")->GetComponent<engine::Text>()->text, "Ad");
}

TEST_F(BannerViewTest, SitsAtItsPositionWithItsSizeInCanvasUnits) {
    struct Case {
        AdSize size;
        AdPosition position;
        // The same fractions pick a point on the layer and one on the banner, and the two must
        // coincide. For `TopRight`, {1, 1} is the upper right corner of both.
        engine::Vec2 corner;  // which corner of the layer the banner touches, as fractions
    };
    const Case cases[] = {
        {AdSize::Banner(), AdPosition::Top, {0.5f, 1}},
        {AdSize::MediumRectangle(), AdPosition::BottomLeft, {0, 0}},
        {AdSize::Banner(), AdPosition::TopRight, {1, 1}},
        {AdSize::Banner(), AdPosition::Bottom, {0.5f, 0}},
    };
    const engine::Vec2 layer = widgets::LayerSize();
    for (const Case& c : cases) {
        SCOPED_TRACE(PositionName(c.position));
        auto v = Make(c.size, c.position);
        v->LoadAd({});
        RunFor(0.6);
        const engine::Rect r = engine::ui::WorldRect(*v->Widget());
        EXPECT_NEAR(r.Width(), c.size.width, 0.01);
        EXPECT_NEAR(r.Height(), c.size.height, 0.01);
        const engine::Vec2 anchorPoint = c.corner * layer;
        const engine::Vec2 pivotPoint = r.min + c.corner * r.size;
        EXPECT_NEAR(pivotPoint.x, anchorPoint.x, 0.01);
        EXPECT_NEAR(pivotPoint.y, anchorPoint.y, 0.01);
        // The view would outlive `v` at the end of the pass and leave its banner on the layer for
        // the next case.
        v->Destroy();
    }
}

TEST_F(BannerViewTest, HideKeepsItLoadedAndShowBringsItBack) {
    auto v = Make();
    v->LoadAd({});
    RunFor(0.6);
    v->Hide();
    EXPECT_TRUE(v->IsLoaded());
    EXPECT_FALSE(v->Widget()->ActiveInHierarchy());
    // No load and no waiting come before this check: hiding only turned the widget off.
    v->Show();
    EXPECT_TRUE(v->Widget()->ActiveInHierarchy());
}

TEST_F(BannerViewTest, FailedLoadLeavesTheViewEmpty) {
    // The outcome is scripted before `LoadAd`, so that this load is the one to meet it.
    Simulation::ScriptLoad(AdFormat::Banner, LoadOutcome::NoFill);
    auto v = Make();
    v->LoadAd({});
    RunFor(0.6);
    EXPECT_EQ(events, std::vector<std::string>{"failed"});
    EXPECT_FALSE(v->IsLoaded());
    // Showing a view without an ad must not make it visible, even when asked for outright.
    v->Show();
    EXPECT_FALSE(v->IsVisible());
}

TEST_F(BannerViewTest, NetworkKeepsViewsUntilDestroyed) {
    // The returned pointer dies with this statement, so only the network's hold on the view can
    // carry the load to its answer.
    BannerView::Create("unit", AdSize::Banner(), AdPosition::Bottom)->LoadAd({{{"k", "v"}}});
    RunFor(0.6);
    ASSERT_EQ(Simulation::Banners().size(), 1u);
    EXPECT_TRUE(Simulation::Banners()[0].visible);
    EXPECT_EQ(Simulation::Banners()[0].extras.at("k"), "v");

    auto kept = Make();
    kept->Destroy();
    // The one left is the first view; the destroyed one is off the list although `kept` still
    // points to it.
    EXPECT_EQ(Simulation::Banners().size(), 1u);
    kept->LoadAd({});
    RunFor(0.6);
    EXPECT_FALSE(kept->IsLoaded());  // a destroyed view loads nothing
}

TEST_F(BannerViewTest, ReloadReplacesAPendingLoad) {
    auto v = Make();
    v->LoadAd({});
    RunFor(0.3);
    // The second load starts at 0.3 s. At 0.6 s the first would have been answered, and at 0.9 s
    // the second has had its full 0.6, giving exactly one "loaded".
    v->LoadAd({});
    RunFor(0.3);
    EXPECT_TRUE(events.empty());  // the first answer was dropped
    RunFor(0.3);
    EXPECT_EQ(std::count(events.begin(), events.end(), "loaded"), 1);
}

TEST_F(BannerViewTest, ClickOpensAndClosesTheLandingPage) {
    auto v = Make();
    v->Click();  // not on screen: nothing
    v->LoadAd({});
    RunFor(0.6);
    // Drops the events of the load, so the comparison sees just what the click raises.
    events.clear();
    v->Click();
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"clicked", "opened", "closed"}));
}

TEST_F(BannerViewTest, AnchoredAdaptiveSizeSpansTheScreenWidth) {
    const AdSize full = AdSize::CurrentOrientationAnchoredAdaptive(AdSize::FullWidth);
    EXPECT_TRUE(full.adaptive);
    // The layer's width is cut to a whole number, as the size holds integers.
    EXPECT_EQ(full.width, static_cast<int>(widgets::LayerSize().x));
    EXPECT_GE(full.height, 50);
    EXPECT_LE(full.height, 90);
    EXPECT_EQ(AdSize::CurrentOrientationAnchoredAdaptive(320).width, 320);
}

}  // namespace
}  // namespace sdk::adnet::testing
