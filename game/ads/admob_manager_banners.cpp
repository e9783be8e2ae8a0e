// The five banner formats: standard (top), medium rectangle (bottom left), top right, adaptive
// (top, full width) and collapsible (bottom). No banner load is retried by the manager.
#include "engine/core/log.h"
#include "game/ads/ad_controller.h"
#include "game/ads/ad_log_text.h"
#include "game/ads/admob_manager.h"
#include "sdk/adnet/banner_view.h"
#include "sdk/adnet/mobile_ads.h"

namespace game {

namespace {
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

// Subscribes to all seven events of a view; queued handlers write at the next frame update.
void ListenTo(const std::shared_ptr<BannerView>& view, const BannerEventLines& lines, bool queued) {
    const BannerEventLines* l = &lines;  // the tables above live for the whole run
    auto write = [queued](std::function<void()> line) {
        if (queued) {
            sdk::adnet::MainThreadQueue::Enqueue(std::move(line));
        } else {
            line();
        }
    };
    std::weak_ptr<BannerView> weak = view;
    view->OnBannerAdLoaded.Add([write, weak, l] {
        const auto v = weak.lock();
        const std::string response = v ? adtext::Response(v->GetResponseInfo()) : std::string();
        write([l, response] { engine::Log::Info(l->loaded + response); });
    });
    view->OnBannerAdLoadFailed.Add([write, l](sdk::adnet::LoadAdError error) {
        write([l, text = error.ToString()] { engine::Log::Error(l->loadFailed + text); });
    });
    view->OnAdPaid.Add([write, l](sdk::adnet::AdValue value) {
        write([l, value] { engine::Log::Info(adtext::Paid(l->paidWhat, value)); });
    });
    view->OnAdImpressionRecorded.Add(
        [write, l] { write([l] { engine::Log::Info(l->impression); }); });
    view->OnAdClicked.Add([write, l] { write([l] { engine::Log::Info(l->clicked); }); });
    view->OnAdFullScreenContentOpened.Add(
        [write, l] { write([l] { engine::Log::Info(l->opened); }); });
    view->OnAdFullScreenContentClosed.Add(
        [write, l] { write([l] { engine::Log::Info(l->closed); }); });
}

void LogResponseOf(const std::shared_ptr<BannerView>& view) {
    if (view && view->GetResponseInfo()) engine::Log::Info(view->GetResponseInfo()->ToString());
}
}  // namespace

// ---- standard banner, top -------------------------------------------------------------------

void AdmobManager::CreateBannerView() {
    const AdController* facade = Facade("banner");
    if (!facade) return;
    const std::string id = facade->BannerUnit();
    engine::Log::Info("Creating banner view.");
    if (_bannerView) DestroyBannerAd();
    _bannerView = BannerView::Create(id, AdSize::Banner(), AdPosition::Top);
    ListenToBannerAdEvents();
    engine::Log::Info("Banner view created.");
}

void AdmobManager::LoadBannerAd() {
    if (!_bannerView) CreateBannerView();
    if (!_bannerView) return;  // no facade to take the id from
    const AdRequest request;
    engine::Log::Info("Loading banner ad.");
    _bannerView->LoadAd(request);
}

void AdmobManager::ShowBanner() {
    Queue([](AdmobManager& m) {
        if (!m._bannerView) {
            m.LoadBannerAd();  // displayed once it has loaded
            return;
        }
        engine::Log::Info("Showing banner view.");
        m._bannerView->Show();
    });
}

void AdmobManager::ShowBannerAd() {
    if (!_bannerView) return;
    engine::Log::Info("Showing banner view.");
    _bannerView->Show();
}

void AdmobManager::HideBannerAd() {
    if (!_bannerView) return;
    engine::Log::Info("Hiding banner view.");
    _bannerView->Hide();
}

void AdmobManager::DestroyBannerAd() {
    if (!_bannerView) return;
    engine::Log::Info("Destroying banner view.");
    _bannerView->Destroy();
    _bannerView.reset();
}

void AdmobManager::ListenToBannerAdEvents() {
    if (_bannerView) ListenTo(_bannerView, kStandardLines, true);
}

void AdmobManager::LogBannerResponseInfo() {
    LogResponseOf(_bannerView);
}

// ---- medium rectangle, bottom left ----------------------------------------------------------

void AdmobManager::CreateMediumBannerView() {
    const AdController* facade = Facade("medium banner");
    if (!facade) return;
    const std::string id = facade->MediumBannerUnit();
    engine::Log::Info("Creating banner view.");
    if (_mediumBannerView) DestroyMediumBannerAd();
    _mediumBannerView = BannerView::Create(id, AdSize::MediumRectangle(), AdPosition::BottomLeft);
    ListenToMediumBannerAdEvents();
    engine::Log::Info("Banner view created.");
}

void AdmobManager::LoadMediumBannerAd() {
    if (!_mediumBannerView) CreateMediumBannerView();
    if (!_mediumBannerView) return;
    const AdRequest request;
    engine::Log::Info("Loading medium banner ad.");
    _mediumBannerView->LoadAd(request);
}

void AdmobManager::ShowMediumBanner() {
    Queue([](AdmobManager& m) {
        if (!m._mediumBannerView) {
            m.LoadMediumBannerAd();
            return;
        }
        engine::Log::Info("Showing medium banner view.");
        m._mediumBannerView->Show();
    });
}

void AdmobManager::ShowMediumBannerAd() {
    if (!_mediumBannerView) return;
    engine::Log::Info("Showing Medium banner view.");
    _mediumBannerView->Show();
}

void AdmobManager::HideMediumBannerAd() {
    if (!_mediumBannerView) return;
    engine::Log::Info("Hiding medium banner view.");
    _mediumBannerView->Hide();
}

void AdmobManager::DestroyMediumBannerAd() {
    if (!_mediumBannerView) return;
    engine::Log::Info("Destroying banner view.");
    _mediumBannerView->Destroy();
    _mediumBannerView.reset();
}

void AdmobManager::ListenToMediumBannerAdEvents() {
    if (_mediumBannerView) ListenTo(_mediumBannerView, kMediumLines, false);
}

void AdmobManager::LogMediumBannerResponseInfo() {
    LogResponseOf(_mediumBannerView);
}

// ---- top right ------------------------------------------------------------------------------

void AdmobManager::CreateTopRightBannerView() {
    const AdController* facade = Facade("top right banner");
    if (!facade) return;
    const std::string id = facade->TopRightBannerUnit();
    engine::Log::Info("Creating banner view.");
    if (_topRightBannerView) DestroyTopRightBannerAd();
    _topRightBannerView = BannerView::Create(id, AdSize::Banner(), AdPosition::TopRight);
    ListenToTopRightBannerAdEvents();
    engine::Log::Info("top right Banner view created.");
}

void AdmobManager::LoadTopRightBannerAd() {
    if (!_topRightBannerView) CreateTopRightBannerView();
    if (!_topRightBannerView) return;
    const AdRequest request;
    engine::Log::Info("Loading top right banner ad.");
    _topRightBannerView->LoadAd(request);
}

void AdmobManager::ShowTopRightBanner() {
    Queue([](AdmobManager& m) {
        if (!m._topRightBannerView) {
            m.LoadTopRightBannerAd();
            return;
        }
        engine::Log::Info("Showing topRight banner view.");
        m._topRightBannerView->Show();
    });
}

void AdmobManager::ShowTopRightBannerAd() {
    if (!_topRightBannerView) return;
    engine::Log::Info("Showing top right banner view.");
    _topRightBannerView->Show();
}

void AdmobManager::HideTopRightBannerAd() {
    if (!_topRightBannerView) return;
    engine::Log::Info("Hiding top right banner view.");
    _topRightBannerView->Hide();
}

void AdmobManager::DestroyTopRightBannerAd() {
    if (!_topRightBannerView) return;
    engine::Log::Info("Destroying top right view.");
    _topRightBannerView->Destroy();
    _topRightBannerView.reset();
}

void AdmobManager::ListenToTopRightBannerAdEvents() {
    if (_topRightBannerView) ListenTo(_topRightBannerView, kTopRightLines, true);
}

void AdmobManager::LogTopRightBannerResponseInfo() {
    LogResponseOf(_topRightBannerView);
}

// ---- adaptive, top, full width --------------------------------------------------------------

void AdmobManager::RequestAdaptiveBanner() {
    const AdController* facade = Facade("adaptive banner");
    if (!facade) return;
    const std::string id = facade->AdaptiveBannerUnit();
    if (_adaptiveBannerView) _adaptiveBannerView->Destroy();  // replaced without a line
    const AdSize size = AdSize::CurrentOrientationAnchoredAdaptive(AdSize::FullWidth);
    _adaptiveBannerView = BannerView::Create(id, size, AdPosition::Top);
    engine::Ref<AdmobManager> self(this);
    _adaptiveBannerView->OnBannerAdLoaded.Add([self] {
        if (AdmobManager* m = self.Get()) m->OnAdaptiveBannerAdLoaded();
    });
    _adaptiveBannerView->OnBannerAdLoadFailed.Add([self](sdk::adnet::LoadAdError error) {
        if (AdmobManager* m = self.Get()) m->OnAdaptiveBannerAdLoadFailed(error);
    });
    _adaptiveBannerView->LoadAd(AdRequest{});
}

void AdmobManager::OnAdaptiveBannerAdLoaded() {
    const std::string response =
        _adaptiveBannerView ? adtext::Response(_adaptiveBannerView->GetResponseInfo()) : "";
    engine::Log::Info("adaptive Banner view loaded an ad with response : " + response);
}

void AdmobManager::OnAdaptiveBannerAdLoadFailed(const sdk::adnet::LoadAdError& error) {
    engine::Log::Error("Banner view failed to load an ad with error : " + error.ToString());
}

void AdmobManager::HideAdaptiveBanner() {
    if (!_adaptiveBannerView) return;
    engine::Log::Info("Hiding adaptive banner view.");
    _adaptiveBannerView->Hide();
}

void AdmobManager::DestroyAdaptiveBanner() {
    if (!_adaptiveBannerView) return;
    engine::Log::Info(" Destroying adaptive banner view.");
    _adaptiveBannerView->Destroy();
    _adaptiveBannerView.reset();
}

// ---- collapsible, bottom --------------------------------------------------------------------

void AdmobManager::LoadCollapsiveBannerAd() {
    const AdController* facade = Facade("collapsible banner");
    if (!facade) return;
    const std::string id = facade->CollapsibleBannerUnit();
    // Not kept: each call puts one more collapsible banner on the screen.
    auto view = BannerView::Create(id, AdSize::Banner(), AdPosition::Bottom);
    AdRequest request;
    request.extras["collapsible"] = "bottom";
    view->LoadAd(request);
}

}  // namespace game
