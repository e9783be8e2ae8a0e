// The five banner formats: standard (top), medium rectangle (bottom left), top right, adaptive
// (top, full width) and collapsible (bottom). The four kept formats are one table of slots below
// (view, size, place and every line each writes); the named operations of each format are the
// same few steps run on its slot. No banner load is retried by the manager.
#include "engine/core/log.h"
#include "game/ads/ad_controller.h"
#include "game/ads/ad_log_text.h"
#include "game/ads/admob_manager.h"
#include "sdk/adnet/banner_view.h"
#include "sdk/adnet/mobile_ads.h"

namespace game {

using sdk::adnet::AdPosition;
using sdk::adnet::AdRequest;
using sdk::adnet::AdSize;
using sdk::adnet::BannerView;

// The lines one banner format writes for its view's events.
struct BannerEventLines {
    const char* loaded;
    const char* loadFailed;  // an error line
    const char* paidWhat;    // "<paidWhat> paid {0} {1}."
    const char* impression;
    const char* clicked;
    const char* opened;
    const char* closed;
};

// One kept banner format. A line left null is not written.
struct BannerSlot {
    const char* what;  // names the format in the no-facade error line
    // Member pointer to the facade's id getter, so the table is tied to no particular facade;
    // CreateSlotView applies it to whichever one Facade returns.
    const std::string& (AdController::*unit)() const;
    // Names the manager's member that holds the view, so the slot itself keeps no state and
    // this->*s.view reads or replaces the real one.
    std::shared_ptr<BannerView> AdmobManager::*view;
    // A function, not a stored size, so the size is worked out afresh for each new view; the
    // adaptive one depends on the current orientation.
    AdSize (*size)();
    AdPosition position;
    const char* creating = nullptr;
    const char* created = nullptr;
    const char* loading = nullptr;
    const char* showQueued = nullptr;  // the deferred show
    const char* showNow = nullptr;     // the show at once
    const char* hiding = nullptr;
    const char* destroying = nullptr;
    // A held view is destroyed without the destroy line when a new one replaces it.
    bool replaceQuietly = false;
    // Called by CreateSlotView on the new view without a null check, so every slot has to set it.
    void (AdmobManager::*listen)();
    // The event lines; null when the format subscribes in its own way (listen).
    const BannerEventLines* events = nullptr;
    bool queuedEvents = false;  // event lines are written at the next frame update
};

namespace {

// The initialisers are positional: the seven strings must stay in the order of BannerEventLines,
// as two swapped ones would still compile and log the wrong event.
constexpr BannerEventLines kStandardLines{
    "Banner view loaded an ad with response : ",
    "Banner view failed to load an ad with error : ",
    "Banner view",
    "Banner view recorded an impression.",
    "Banner view was clicked.",
    "Banner view full screen content opened.",
    "Banner view full screen content closed.",
};
constexpr BannerEventLines kMediumLines{
    "Medium Banner view loaded an ad with response : ",
    "Medium Banner view failed to load an ad with error : ",
    "Medium Banner view",
    "Medium Banner view recorded an impression.",
    "Medium Banner view was clicked.",
    "Medium Banner view full screen content opened.",
    "Medium Banner view full screen content closed.",
};
constexpr BannerEventLines kTopRightLines{
    "top right Banner view loaded an ad with response : ",
    "top right Banner view failed to load an ad with error : ",
    "top right view",
    "top right view recorded an impression.",
    "top right view was clicked.",
    "top right view full screen content opened.",
    "top right Banner view full screen content closed.",
};
// The adaptive banner listens to two events only, so it has these two texts in place of a
// BannerEventLines table.
constexpr const char* kAdaptiveLoaded = "adaptive Banner view loaded an ad with response : ";
constexpr const char* kAdaptiveLoadFailed = "Banner view failed to load an ad with error : ";

// Wraps the call because BannerSlot::size takes no argument while the adaptive size needs a width.
AdSize FullWidthAdaptive() {
    return AdSize::CurrentOrientationAnchoredAdaptive(AdSize::FullWidth);
}

// Designated initialisers must follow the field order of BannerSlot. replaceQuietly is left false,
// so replacing a held view goes through DestroySlotView and writes the destroy line.
const BannerSlot kStandard{
    .what = "banner",
    .unit = &AdController::BannerUnit,
    .view = &AdmobManager::_bannerView,
    .size = AdSize::Banner,
    .position = AdPosition::Top,
    .creating = "Creating banner view.",
    .created = "Banner view created.",
    .loading = "Loading banner ad.",
    .showQueued = "Showing banner view.",
    .showNow = "Showing banner view.",
    .hiding = "Hiding banner view.",
    .destroying = "Destroying banner view.",
    .listen = &AdmobManager::ListenToBannerAdEvents,
    .events = &kStandardLines,
    .queuedEvents = true,
};
// queuedEvents is left false, so this format's event lines are written inside the event itself,
// not at the next frame update as for the standard and top-right ones.
const BannerSlot kMedium{
    .what = "medium banner",
    .unit = &AdController::MediumBannerUnit,
    .view = &AdmobManager::_mediumBannerView,
    .size = AdSize::MediumRectangle,
    .position = AdPosition::BottomLeft,
    .creating = "Creating banner view.",
    .created = "Banner view created.",
    .loading = "Loading medium banner ad.",
    .showQueued = "Showing medium banner view.",
    .showNow = "Showing Medium banner view.",
    .hiding = "Hiding medium banner view.",
    .destroying = "Destroying banner view.",
    .listen = &AdmobManager::ListenToMediumBannerAdEvents,
    .events = &kMediumLines,
};
const BannerSlot kTopRight{
    .what = "top right banner",
    .unit = &AdController::TopRightBannerUnit,
    .view = &AdmobManager::_topRightBannerView,
    .size = AdSize::Banner,
    .position = AdPosition::TopRight,
    .creating = "Creating banner view.",
    .created = "top right Banner view created.",
    .loading = "Loading top right banner ad.",
    .showQueued = "Showing topRight banner view.",
    .showNow = "Showing top right banner view.",
    .hiding = "Hiding top right banner view.",
    .destroying = "Destroying top right view.",
    .listen = &AdmobManager::ListenToTopRightBannerAdEvents,
    .events = &kTopRightLines,
    .queuedEvents = true,
};
// With events null, ListenToSlotView would subscribe to nothing, so listen points to the format's
// own method. The creating, created and loading texts are null too, and Write skips them.
const BannerSlot kAdaptive{
    .what = "adaptive banner",
    .unit = &AdController::AdaptiveBannerUnit,
    .view = &AdmobManager::_adaptiveBannerView,
    .size = FullWidthAdaptive,
    .position = AdPosition::Top,
    .hiding = "Hiding adaptive banner view.",
    .destroying = " Destroying adaptive banner view.",
    .replaceQuietly = true,
    .listen = &AdmobManager::ListenToAdaptiveBannerAdEvents,
};

void Write(const char* line) {
    if (line) engine::Log::Info(line);
}

// Subscribes to all seven events of a view; queued handlers write at the next frame update.
void ListenTo(const std::shared_ptr<BannerView>& view, const BannerEventLines& lines, bool queued) {
    const BannerEventLines* l = &lines;  // the tables above live for the whole run
    // Takes the line as a closure that owns its data, because a queued one runs after the handler
    // has returned.
    auto write = [queued](std::function<void()> line) {
        if (queued) {
            sdk::adnet::MainThreadQueue::Enqueue(std::move(line));
        } else {
            line();
        }
    };
    // The handlers are stored in the view's own events, so a shared_ptr captured there would keep
    // the view alive through itself.
    std::weak_ptr<BannerView> weak = view;
    view->OnBannerAdLoaded.Connect([write, weak, l] {
        const auto v = weak.lock();
        // The response is read during the event, not in the queued step, so the line describes
        // this load even when the view has been replaced by the next frame.
        const std::string response = v ? adtext::Response(v->GetResponseInfo()) : std::string();
        write([l, response] { engine::Log::Info(l->loaded + response); });
    });
    view->OnBannerAdLoadFailed.Connect([write, l](sdk::adnet::LoadAdError error) {
        write([l, text = error.ToString()] { engine::Log::Error(l->loadFailed + text); });
    });
    view->OnAdPaid.Connect([write, l](sdk::adnet::AdValue value) {
        write([l, value] { engine::Log::Info(adtext::Paid(l->paidWhat, value)); });
    });
    view->OnAdImpressionRecorded.Connect(
        [write, l] { write([l] { engine::Log::Info(l->impression); }); });
    view->OnAdClicked.Connect([write, l] { write([l] { engine::Log::Info(l->clicked); }); });
    view->OnAdFullScreenContentOpened.Connect(
        [write, l] { write([l] { engine::Log::Info(l->opened); }); });
    view->OnAdFullScreenContentClosed.Connect(
        [write, l] { write([l] { engine::Log::Info(l->closed); }); });
}

}  // namespace

// ---- the steps every kept format runs on its slot -------------------------------------------

bool AdmobManager::CreateSlotView(const BannerSlot& s) {
    // The id is settled before anything else, so without a facade the held view stays untouched.
    const AdController* facade = Facade(s.what);
    if (!facade) return false;
    const std::string id = (facade->*s.unit)();
    Write(s.creating);
    std::shared_ptr<BannerView>& view = this->*s.view;
    // At most one of these two branches runs. The quiet one leaves the pointer set, and the
    // assignment below then drops the old view; the other resets it through DestroySlotView and
    // writes the line.
    if (view && s.replaceQuietly) view->Destroy();
    if (view && !s.replaceQuietly) DestroySlotView(s);
    // The member has to be filled before listen runs, as the listeners take the view from it, and
    // LoadAd comes later still so that its outcome finds the handlers connected.
    view = BannerView::Create(id, s.size(), s.position);
    (this->*s.listen)();
    Write(s.created);
    return true;
}

void AdmobManager::LoadSlotView(const BannerSlot& s) {
    // A held view is reused and loads again; only an empty member leads to CreateSlotView. So the
    // first LoadBannerAd creates and loads, and a second one only loads.
    if (!(this->*s.view) && !CreateSlotView(s)) return;  // no facade to take the id from
    const AdRequest request;
    Write(s.loading);
    (this->*s.view)->LoadAd(request);
}

void AdmobManager::ShowSlotViewLater(const BannerSlot& s) {
    // The queued step keeps a bare pointer to the slot, which works because the slots are
    // namespace-level constants and not locals of the caller.
    const BannerSlot* slot = &s;
    // The member is tested when the step runs, so a view created or destroyed after the call is
    // what counts.
    Queue([slot](AdmobManager& m) {
        if (!(m.*slot->view)) {
            m.LoadSlotView(*slot);  // displayed once it has loaded
            return;
        }
        Write(slot->showQueued);
        (m.*slot->view)->Show();
    });
}

// Shows at once and does nothing without a view, whereas ShowSlotViewLater waits for the next
// frame update and loads one if needed.
void AdmobManager::ShowSlotView(const BannerSlot& s) {
    if (!(this->*s.view)) return;
    Write(s.showNow);
    (this->*s.view)->Show();
}

// The view stays held, so a later show needs no new load.
void AdmobManager::HideSlotView(const BannerSlot& s) {
    if (!(this->*s.view)) return;
    Write(s.hiding);
    (this->*s.view)->Hide();
}

// Does nothing when no view is held. After the reset, a later load or queued show builds a new
// view.
void AdmobManager::DestroySlotView(const BannerSlot& s) {
    std::shared_ptr<BannerView>& view = this->*s.view;
    if (!view) return;
    Write(s.destroying);
    view->Destroy();
    view.reset();
}

// The listen methods of the standard, medium and top-right formats end up here; CreateSlotView
// runs them for each new view, so a load need not call them.
void AdmobManager::ListenToSlotView(const BannerSlot& s) {
    if (this->*s.view && s.events) ListenTo(this->*s.view, *s.events, s.queuedEvents);
}

void AdmobManager::LogSlotResponseInfo(const BannerSlot& s) {
    const std::shared_ptr<BannerView>& view = this->*s.view;
    if (view && view->GetResponseInfo()) engine::Log::Info(view->GetResponseInfo()->ToString());
}

// ---- standard banner, top -------------------------------------------------------------------

void AdmobManager::CreateBannerView() {
    CreateSlotView(kStandard);
}
void AdmobManager::LoadBannerAd() {
    LoadSlotView(kStandard);
}
void AdmobManager::ShowBanner() {
    // Needs no earlier load: with no view held, the queued step creates one and loads it.
    ShowSlotViewLater(kStandard);
}
void AdmobManager::ShowBannerAd() {
    ShowSlotView(kStandard);
}
void AdmobManager::HideBannerAd() {
    HideSlotView(kStandard);
}
void AdmobManager::DestroyBannerAd() {
    DestroySlotView(kStandard);
}
void AdmobManager::ListenToBannerAdEvents() {
    ListenToSlotView(kStandard);
}
void AdmobManager::LogBannerResponseInfo() {
    LogSlotResponseInfo(kStandard);
}

// ---- medium rectangle, bottom left ----------------------------------------------------------

void AdmobManager::CreateMediumBannerView() {
    CreateSlotView(kMedium);
}
void AdmobManager::LoadMediumBannerAd() {
    LoadSlotView(kMedium);
}
void AdmobManager::ShowMediumBanner() {
    ShowSlotViewLater(kMedium);
}
void AdmobManager::ShowMediumBannerAd() {
    ShowSlotView(kMedium);
}
void AdmobManager::HideMediumBannerAd() {
    HideSlotView(kMedium);
}
void AdmobManager::DestroyMediumBannerAd() {
    DestroySlotView(kMedium);
}
// Reached from CreateSlotView through kMedium.listen, after _mediumBannerView has been set.
void AdmobManager::ListenToMediumBannerAdEvents() {
    ListenToSlotView(kMedium);
}
void AdmobManager::LogMediumBannerResponseInfo() {
    LogSlotResponseInfo(kMedium);
}

// ---- top right ------------------------------------------------------------------------------

void AdmobManager::CreateTopRightBannerView() {
    CreateSlotView(kTopRight);
}
void AdmobManager::LoadTopRightBannerAd() {
    LoadSlotView(kTopRight);
}
void AdmobManager::ShowTopRightBanner() {
    ShowSlotViewLater(kTopRight);
}
void AdmobManager::ShowTopRightBannerAd() {
    ShowSlotView(kTopRight);
}
void AdmobManager::HideTopRightBannerAd() {
    HideSlotView(kTopRight);
}
void AdmobManager::DestroyTopRightBannerAd() {
    DestroySlotView(kTopRight);
}
void AdmobManager::ListenToTopRightBannerAdEvents() {
    ListenToSlotView(kTopRight);
}
void AdmobManager::LogTopRightBannerResponseInfo() {
    LogSlotResponseInfo(kTopRight);
}

// ---- adaptive, top, full width: each load replaces the held view ----------------------------

void AdmobManager::RequestAdaptiveBanner() {
    // Creates first, where LoadBannerAd would reuse a held view, so each request gets a size for
    // the current orientation. Without a facade nothing is loaded and the old banner stays.
    if (CreateSlotView(kAdaptive)) LoadSlotView(kAdaptive);
}

void AdmobManager::ListenToAdaptiveBannerAdEvents() {
    if (!_adaptiveBannerView) return;
    _adaptiveBannerView->OnBannerAdLoaded.Connect(*this, [this] { OnAdaptiveBannerAdLoaded(); });
    _adaptiveBannerView->OnBannerAdLoadFailed.Connect(
        *this, [this](sdk::adnet::LoadAdError error) { OnAdaptiveBannerAdLoadFailed(error); });
}

// Reads the view from the member, so an empty member gives the bare prefix with no response text.
void AdmobManager::OnAdaptiveBannerAdLoaded() {
    const std::string response =
        _adaptiveBannerView ? adtext::Response(_adaptiveBannerView->GetResponseInfo()) : "";
    engine::Log::Info(kAdaptiveLoaded + response);
}

void AdmobManager::OnAdaptiveBannerAdLoadFailed(const sdk::adnet::LoadAdError& error) {
    engine::Log::Error(kAdaptiveLoadFailed + error.ToString());
}

void AdmobManager::HideAdaptiveBanner() {
    HideSlotView(kAdaptive);
}
// Writes the destroy line for a held view, unlike the quiet replacement in RequestAdaptiveBanner.
void AdmobManager::DestroyAdaptiveBanner() {
    DestroySlotView(kAdaptive);
}

// ---- collapsible, bottom --------------------------------------------------------------------

void AdmobManager::LoadCollapsiveBannerAd() {
    const AdController* facade = Facade("collapsible banner");
    if (!facade) return;
    const std::string id = facade->CollapsibleBannerUnit();
    // Not kept: each call puts one more collapsible banner on the screen.
    auto view = BannerView::Create(id, AdSize::Banner(), AdPosition::Bottom);
    AdRequest request;
    // Has to be set before LoadAd takes the request. The value names the edge the banner collapses
    // to and matches AdPosition::Bottom above.
    request.extras["collapsible"] = "bottom";
    view->LoadAd(request);
}

}  // namespace game
