/*
 * Drives the ad manager's banner operations against the simulated ad network and checks the log
 * lines written, the state of the view objects and the list of banners the simulation holds. Three
 * kept formats share one table-driven life cycle; the adaptive and collapsible banners have tests
 * of their own because they are logged and kept differently. A step takes a mark in the log, calls
 * an operation, advances frames or game time, and compares what was written since the mark. That
 * order matters, as some operations and event lines take effect only at the next frame update.
 */
#include "sdk/adnet/ad_widgets.h"
#include "sdk/adnet/banner_view.h"
#include "tests/game/ads/ads_fixture.h"

namespace game::testing {
namespace {

using sdk::adnet::AdFormat;
using sdk::adnet::AdPosition;
using sdk::adnet::AdSize;
using sdk::adnet::BannerView;
using sdk::adnet::LoadOutcome;
using sdk::adnet::Simulation;

using Op = void (AdmobManager::*)();

// One kept banner format: its operations, its view, where it sits and the lines it writes.
struct KeptFormat {
    const char* name;
    // Pointers to member functions, so that one loop runs the same steps on each format's own
    // methods. showDeferred takes effect at the next frame update, showNow before the call
    // returns.
    Op create, load, showDeferred, showNow, hide, destroy;
    // Points to the manager's field rather than to a view, so it can be read again after create
    // swaps the held view and destroy empties the field.
    std::shared_ptr<BannerView> AdmobManager::*view;
    AdPosition position;
    AdSize size;
    std::vector<std::string> loadLines;     // load with no view held
    std::vector<std::string> replaceLines;  // create with a view held
    std::string loadedLine;                 // followed by the response information
    // True when the format's event lines wait for the next frame update, false when they are
    // written while the event is raised. Only the medium rectangle has false.
    bool eventsQueued;
    std::string deferredShowLine, showNowLine, hideLine, destroyLine;
};

// The table is built on the first call and shared after that. Its texts are compared exactly, so
// differences in case and wording, such as "topRight" in the deferred line against "top right" in
// the immediate one, are part of what is checked.
const std::vector<KeptFormat>& KeptFormats() {
    using M = AdmobManager;
    static const std::vector<KeptFormat> formats{
        {"standard",
         &M::CreateBannerView,
         &M::LoadBannerAd,
         &M::ShowBanner,
         &M::ShowBannerAd,
         &M::HideBannerAd,
         &M::DestroyBannerAd,
         &M::_bannerView,
         AdPosition::Top,
         AdSize::Banner(),
         {"Creating banner view.", "Banner view created.", "Loading banner ad."},
         {"Creating banner view.", "Destroying banner view.", "Banner view created."},
         "Banner view loaded an ad with response : ",
         true,
         "Showing banner view.",
         "Showing banner view.",
         "Hiding banner view.",
         "Destroying banner view."},
        {"medium rectangle",
         &M::CreateMediumBannerView,
         &M::LoadMediumBannerAd,
         &M::ShowMediumBanner,
         &M::ShowMediumBannerAd,
         &M::HideMediumBannerAd,
         &M::DestroyMediumBannerAd,
         &M::_mediumBannerView,
         AdPosition::BottomLeft,
         AdSize::MediumRectangle(),
         {"Creating banner view.", "Banner view created.", "Loading medium banner ad."},
         {"Creating banner view.", "Destroying banner view.", "Banner view created."},
         "Medium Banner view loaded an ad with response : ",
         false,
         "Showing medium banner view.",
         "Showing Medium banner view.",
         "Hiding medium banner view.",
         "Destroying banner view."},
        {"top right",
         &M::CreateTopRightBannerView,
         &M::LoadTopRightBannerAd,
         &M::ShowTopRightBanner,
         &M::ShowTopRightBannerAd,
         &M::HideTopRightBannerAd,
         &M::DestroyTopRightBannerAd,
         &M::_topRightBannerView,
         AdPosition::TopRight,
         AdSize::Banner(),
         {"Creating banner view.", "top right Banner view created.",
          "Loading top right banner ad."},
         {"Creating banner view.", "Destroying top right view.", "top right Banner view created."},
         "top right Banner view loaded an ad with response : ",
         true,
         "Showing topRight banner view.",
         "Showing top right banner view.",
         "Hiding top right banner view.",
         "Destroying top right view."},
    };
    return formats;
}

// The log must stay quiet for exact comparisons: a line from a full-screen ad loading in the
// background would break a check such as Since(mark) being empty.
class BannersTest : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        Boot([](auto& s) { s.initLatency = 1000; });  // no full-screen loads in the way
    }
};

// The steps build on each other: load, deferred show, hide and show, replace, destroy, then the
// calls with no view. A pass must leave no banner behind, because the next format uses the same
// manager and also expects an empty simulation at its end.
TEST_F(BannersTest, KeptFormatsLifeCycleAndLines) {
    for (const KeptFormat& f : KeptFormats()) {
        SCOPED_TRACE(f.name);
        AdmobManager& m = *manager;
        std::size_t mark = Mark();
        (m.*f.load)();
        // Loading with no view held creates one first, all within the call. For the standard
        // format that gives three lines: creating, created, loading.
        EXPECT_EQ(Since(mark), f.loadLines);
        // A copy of the shared pointer keeps the view object alive after the manager drops it, so
        // its destroyed state can still be read further down.
        const auto view = m.*f.view;
        ASSERT_TRUE(view);
        EXPECT_EQ(view->Position(), f.position);
        EXPECT_EQ(view->Size(), f.size);
        EXPECT_EQ(view->AdUnitId(), "ca-app-pub-3940256099942544/6300978111");
        EXPECT_TRUE(view->LastRequest().extras.empty());

        mark = Mark();
        // Steps single frames to stop in the very frame in which the view becomes loaded. A longer
        // run would hide whether the loaded line came at once or one frame later.
        while (!view->IsLoaded())
            Frames(1);
        const std::string loaded = f.loadedLine + view->GetResponseInfo()->ToString();
        // A queued format must not have the line yet, the medium rectangle must have it already.
        // One frame later it has to be there for both kinds.
        EXPECT_EQ(HasLine(loaded, mark), !f.eventsQueued);
        Frames(1);
        EXPECT_TRUE(HasLine(loaded, mark));
        EXPECT_TRUE(view->IsVisible());  // displayed without a show
        Frames(2);                       // its impression and paid lines

        // Marked only after the impression and paid lines are out, since the comparison after the
        // next frame allows exactly one line.
        mark = Mark();
        (m.*f.showDeferred)();
        EXPECT_TRUE(Since(mark).empty());
        Frames(1);
        EXPECT_EQ(Since(mark), std::vector<std::string>{f.deferredShowLine});

        // Hide and the immediate show both write inside the call, so no frame is stepped between
        // them. Hiding keeps the loaded ad, which is why the view can be visible again at once.
        mark = Mark();
        (m.*f.hide)();
        EXPECT_FALSE(view->IsVisible());
        EXPECT_TRUE(view->IsLoaded());
        (m.*f.showNow)();
        EXPECT_TRUE(view->IsVisible());
        EXPECT_EQ(Since(mark), (std::vector<std::string>{f.hideLine, f.showNowLine}));

        mark = Mark();
        (m.*f.create)();  // replaces the held view
        // The old view is destroyed between the creating and the created line, so the manager
        // holds one view of a format at a time.
        EXPECT_EQ(Since(mark), f.replaceLines);
        EXPECT_TRUE(view->IsDestroyed());
        // The replacement was created but not loaded; this copy lets the test see that destroy
        // reaches the view itself and not just the manager's field.
        const auto second = m.*f.view;
        mark = Mark();
        (m.*f.destroy)();
        EXPECT_EQ(Since(mark), std::vector<std::string>{f.destroyLine});
        EXPECT_FALSE(m.*f.view);
        EXPECT_TRUE(second->IsDestroyed());
        EXPECT_TRUE(Simulation::Banners().empty());

        // With no view held, hide, show at once and destroy do nothing and write nothing.
        mark = Mark();
        (m.*f.hide)();
        (m.*f.showNow)();
        (m.*f.destroy)();
        EXPECT_TRUE(Since(mark).empty());
        // Work that may still be queued runs out here, before the next format takes its first
        // mark.
        Frames(2);
    }
}

// With no view held, the deferred show turns into a create and a load. The banner then appears
// through the load itself, without a showing line; that line is written by the second call, which
// finds a view.
TEST_F(BannersTest, DeferredShowWithoutAViewCreatesItAtTheTopAndLoadsIt) {
    std::size_t mark = Mark();
    facade->ShowBannerAd();
    EXPECT_TRUE(Since(mark).empty());
    Frames(1);
    EXPECT_EQ(Since(mark),
              (std::vector<std::string>{"Creating banner view.", "Banner view created.",
                                        "Loading banner ad."}));
    ASSERT_TRUE(manager->_bannerView);
    EXPECT_EQ(manager->_bannerView->Position(), AdPosition::Top);
    RunFor(0.6);
    EXPECT_TRUE(manager->_bannerView->IsVisible());
    mark = Mark();
    facade->ShowBannerAd();
    Frames(1);
    EXPECT_EQ(Since(mark), std::vector<std::string>{"Showing banner view."});
}

TEST_F(BannersTest, HiddenBannerIsShownAgainWithoutReloading) {
    manager->LoadBannerAd();
    RunFor(0.6);
    const auto view = manager->_bannerView;
    facade->HideBannerAd();
    // Calls are recorded under the view's id, so a load on a new view would not change this count.
    // The pointer comparison after the show covers that case.
    const std::size_t loads = CallCount("BannerView#" + std::to_string(view->Id()) + ".LoadAd");
    facade->ShowBannerAd();
    Frames(1);
    EXPECT_EQ(manager->_bannerView, view);
    EXPECT_TRUE(view->IsVisible());
    EXPECT_EQ(CallCount("BannerView#" + std::to_string(view->Id()) + ".LoadAd"), loads);
}

// A failed load leaves the unloaded view in place. A later show therefore finds a view, writes its
// line and starts no load, so nothing becomes visible.
TEST_F(BannersTest, FailedBannerLoadIsOnlyLoggedAndNotReloadedByAShow) {
    // Scripted before the load is requested, so that this load takes the answer.
    Simulation::ScriptLoad(AdFormat::Banner, LoadOutcome::NoFill);
    manager->LoadBannerAd();
    RunFor(0.6);
    Frames(1);
    EXPECT_TRUE(IsErrorLine(
        "Banner view failed to load an ad with error : Code: 3, Domain: sdk.adnet, Message: No "
        "fill."));
    const auto view = manager->_bannerView;
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->IsLoaded());
    const std::size_t mark = Mark();
    manager->ShowBanner();
    RunFor(2);
    EXPECT_EQ(Since(mark), std::vector<std::string>{"Showing banner view."});
    // The one call is the load at the start; the 2 s since the show are well beyond the 0.6 s in
    // which that load was answered.
    EXPECT_EQ(CallCount("BannerView#" + std::to_string(view->Id()) + ".LoadAd"), 1u);
    EXPECT_FALSE(view->IsVisible());
}

TEST_F(BannersTest, AdaptiveBannerReplacesItsViewAndWritesItsLines) {
    std::size_t mark = Mark();
    facade->LoadAdaptiveBannerAd();
    const auto first = manager->_adaptiveBannerView;
    ASSERT_TRUE(first);
    facade->LoadAdaptiveBannerAd();
    EXPECT_TRUE(Since(mark).empty());  // neither creating nor replacing writes a line
    EXPECT_TRUE(first->IsDestroyed());
    // One banner after two loads: the first view left the simulation's list when it was replaced.
    ASSERT_EQ(Simulation::Banners().size(), 1u);
    const auto view = manager->_adaptiveBannerView;
    EXPECT_TRUE(view->Size().adaptive);
    // The layer width is rounded to the nearest whole number, so 411.4 would give 411 and 411.6
    // would give 412.
    EXPECT_EQ(view->Size().width,
              static_cast<int>(std::lround(sdk::adnet::widgets::LayerSize().x)));
    EXPECT_EQ(view->Position(), AdPosition::Top);

    RunFor(0.6);
    // Two loads give a single line, as the replaced view reports nothing after its destruction.
    EXPECT_EQ(Since(mark),
              std::vector<std::string>{"adaptive Banner view loaded an ad with response : " +
                                       view->GetResponseInfo()->ToString()});
    mark = Mark();
    facade->HideAdaptiveBannerAd();
    facade->DestroyAdaptiveBannerAd();
    // The space at the start of the second line belongs to the text.
    EXPECT_EQ(Since(mark), (std::vector<std::string>{"Hiding adaptive banner view.",
                                                     " Destroying adaptive banner view."}));
    EXPECT_TRUE(Simulation::Banners().empty());

    Simulation::ScriptLoad(AdFormat::Banner, LoadOutcome::NoFill);
    facade->LoadAdaptiveBannerAd();
    RunFor(0.6);
    EXPECT_TRUE(IsErrorLine(
        "Banner view failed to load an ad with error : Code: 3, Domain: sdk.adnet, Message: No "
        "fill."));
}

// Each call makes another banner and the manager writes nothing about it, so the test has to find
// both through the simulation's own list.
TEST_F(BannersTest, CollapsibleBannersAreNotKept) {
    const std::size_t mark = Mark();
    facade->LoadCollapsibleBannerAd();
    facade->LoadCollapsibleBannerAd();
    RunFor(0.6);
    Frames(2);
    EXPECT_TRUE(Since(mark).empty());
    const auto banners = Simulation::Banners();
    ASSERT_EQ(banners.size(), 2u);
    for (const auto& b : banners) {
        EXPECT_EQ(b.position, AdPosition::Bottom);
        EXPECT_EQ(b.size, AdSize::Banner());
        // The request carries one extra, whose value names the same edge as the banner's position.
        EXPECT_EQ(b.extras, (std::map<std::string, std::string>{{"collapsible", "bottom"}}));
        EXPECT_TRUE(b.visible);
    }
    // No operation of the game reaches them.
    manager->HideBannerAd();
    manager->DestroyBannerAd();
    manager->HideAdaptiveBanner();
    manager->DestroyAdaptiveBanner();
    EXPECT_EQ(Simulation::Banners().size(), 2u);
    EXPECT_FALSE(manager->_bannerView);
}

// With no view held the three log calls are silent. With a loaded one the line is the response
// text alone, without a prefix.
TEST_F(BannersTest, ResponseInfoLines) {
    std::size_t mark = Mark();
    manager->LogBannerResponseInfo();
    manager->LogMediumBannerResponseInfo();
    manager->LogTopRightBannerResponseInfo();
    EXPECT_TRUE(Since(mark).empty());
    manager->LoadBannerAd();
    RunFor(0.6);
    Frames(1);
    mark = Mark();
    manager->LogBannerResponseInfo();
    EXPECT_EQ(Since(mark),
              std::vector<std::string>{manager->_bannerView->GetResponseInfo()->ToString()});
}

}  // namespace
}  // namespace game::testing
