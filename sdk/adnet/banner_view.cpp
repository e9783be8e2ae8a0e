/*
 * Runs a banner from request to removal. Create registers a view with the runtime, LoadAd fixes an
 * outcome and schedules the answer, and a fill sets the flags from which Refresh, through
 * IsVisible, decides whether the widget is built or switched on. Show, Hide and Destroy work on
 * the same flags. A view must be owned by a shared_ptr, because delayed work reaches it through
 * weak references.
 */
#include "sdk/adnet/banner_view.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "sdk/adnet/ad_widgets.h"
#include "sdk/adnet/runtime.h"

namespace sdk::adnet {

namespace {
// The anchor (and pivot) of each position on the screen.
engine::Vec2 AnchorOf(AdPosition p) {
    // Fractions run from 0 at the left and bottom to 1 at the right and top. With the pivot at the
    // same fractions and no offset, TopLeft {0, 1} puts the banner's own corner on the layer's
    // corner.
    switch (p) {
        case AdPosition::Top:
            return {0.5f, 1};
        case AdPosition::Bottom:
            return {0.5f, 0};
        case AdPosition::TopLeft:
            return {0, 1};
        case AdPosition::TopRight:
            return {1, 1};
        case AdPosition::BottomLeft:
            return {0, 0};
        case AdPosition::BottomRight:
            return {1, 0};
        case AdPosition::Center:
            break;
    }
    return {0.5f, 0.5f};
}
}  // namespace

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size,
                                               AdPosition position) {
    Runtime& rt = Runtime::Get();
    auto view =
        std::make_shared<BannerView>(rt.NextBannerId(), std::move(adUnitId), size, position);
    view->Record("Create " + view->adUnitId_ + " " + std::to_string(size.width) + "x" +
                 std::to_string(size.height) + " " + PositionName(position));
    // Done here and not in the constructor, since the list needs the shared_ptr that owns the
    // view.
    rt.Banners().push_back(view);
    return view;
}

BannerView::BannerView(int id, std::string adUnitId, AdSize size, AdPosition position)
    : id_(id), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

BannerView::~BannerView() = default;

void BannerView::Record(const std::string& what) const {
    Runtime::Get().Record("BannerView#" + std::to_string(id_) + "." + what);
}

engine::Object* BannerView::Widget() const {
    return widget_.Get();
}

// Puts an event off to a later frame: the runtime's Tick skips timers made in the current one, so
// handlers do not run inside the call that caused them. Events due at the same time keep their
// queueing order.
void BannerView::RaiseLater(std::function<void(BannerView&)> raise) {
    std::weak_ptr<BannerView> weak = weak_from_this();
    Runtime::Get().Schedule(0, [weak, raise = std::move(raise)] {
        auto self = weak.lock();
        if (self && !self->destroyed_) raise(*self);
    });
}

void BannerView::LoadAd(const AdRequest& request) {
    std::string call = "LoadAd";
    for (const auto& [k, v] : request.extras)
        call += " " + k + "=" + v;
    Record(call);
    if (destroyed_) return;
    Runtime& rt = Runtime::Get();
    request_ = request;
    loading_ = true;
    // Only the newest request may answer. If a second LoadAd comes before the first answer,
    // loadSeq_ is 2 and the callback holding 1 returns silently.
    const std::uint64_t seq = ++loadSeq_;
    // Settled at the request, not at the answer. An empty unit id skips NextOutcome, so it uses up
    // neither a scripted outcome nor a random draw.
    const LoadOutcome outcome =
        adUnitId_.empty() ? LoadOutcome::NoFill : rt.NextOutcome(AdFormat::Banner);
    auto response = rt.MakeResponse(adUnitId_);
    const AdValue value = rt.settings.paid;
    std::weak_ptr<BannerView> weak = weak_from_this();
    rt.Schedule(rt.settings.loadLatency, [weak, seq, outcome, response, value] {
        auto self = weak.lock();
        if (!self || self->destroyed_ || seq != self->loadSeq_) return;  // replaced or released
        self->loading_ = false;
        if (outcome != LoadOutcome::Fill) {
            // A view that showed an ad keeps it; a new view stays empty.
            const LoadAdError e{
                self->adUnitId_.empty() ? error_code::kInvalidRequest : error_code::kNoFill,
                "sdk.adnet", self->adUnitId_.empty() ? "Invalid ad unit id." : "No fill."};
            self->OnBannerAdLoadFailed.Emit(e);
            return;
        }
        self->loaded_ = true;
        self->response_ = response;
        self->Refresh();
        self->OnBannerAdLoaded.Emit();
        // Tested after the loaded signal, whose handlers may have hidden or destroyed the view. A
        // fill that arrives while hidden raises neither impression nor payment.
        if (self->IsVisible()) {
            self->RaiseLater([](BannerView& v) { v.OnAdImpressionRecorded.Emit(); });
            self->RaiseLater([value](BannerView& v) { v.OnAdPaid.Emit(value); });
        }
    });
}

void BannerView::Show() {
    Record("Show");
    if (destroyed_) return;
    hidden_ = false;
    Refresh();
}

void BannerView::Hide() {
    Record("Hide");
    if (destroyed_) return;
    hidden_ = true;
    Refresh();
}

void BannerView::Destroy() {
    if (destroyed_) return;
    Record("Destroy");
    destroyed_ = true;
    loading_ = false;
    if (engine::Object* w = widget_.Get()) engine::Game().Destroy(*w);
    widget_.Reset();
    auto& all = Runtime::Get().Banners();
    // Comes last because the list may hold the last reference: erasing it can delete this view, so
    // no member may be touched afterwards.
    std::erase_if(all, [this](const std::shared_ptr<BannerView>& v) { return v.get() == this; });
}

void BannerView::Click() {
    if (!IsVisible()) return;
    Record("Click");
    RaiseLater([](BannerView& v) { v.OnAdClicked.Emit(); });
    RaiseLater([](BannerView& v) { v.OnAdFullScreenContentOpened.Emit(); });
    RaiseLater([](BannerView& v) { v.OnAdFullScreenContentClosed.Emit(); });
}

void BannerView::Refresh() {
    if (destroyed_) return;
    engine::Object* w = widget_.Get();
    // A view that is hidden or not yet loaded gets no widget; an existing one is only switched on
    // or off below.
    if (!w && IsVisible()) {
        // Built on first display, on the network's banner layer.
        const engine::Vec2 anchor = AnchorOf(position_);
        engine::Image& img = widgets::Panel(
            Runtime::Get().BannerLayer(), "AdBanner" + std::to_string(id_), anchor, {0, 0},
            {static_cast<float>(size_.width), static_cast<float>(size_.height)},
            {0.96f, 0.96f, 0.90f, 1});
        w = &img.GetObject();
        widgets::Label(*w, "AdLabel", {0.5f, 0.5f}, {0, 0},
                       {static_cast<float>(size_.width), static_cast<float>(size_.height)},
                       request_.extras.count("collapsible") ? "Ad (collapsible)" : "Ad", 18,
                       {0.2f, 0.2f, 0.2f, 1});
        engine::Button& b = w->AddComponent<engine::Button>();
        b.targetGraphic = &img;
        // Held weakly, so that the button does not keep the view alive.
        std::weak_ptr<BannerView> weak = weak_from_this();
        b.onClick.AddListener([weak] {
            if (auto self = weak.lock()) self->Click();
        });
        widget_ = w;
    }
    if (w) w->SetActive(IsVisible());
}

BannerState BannerView::State() const {
    BannerState s;
    s.id = id_;
    s.adUnitId = adUnitId_;
    s.size = size_;
    s.position = position_;
    s.loading = loading_;
    s.loaded = loaded_;
    s.visible = IsVisible();
    s.extras = request_.extras;
    // Must match the name used in Refresh; it is given even before the widget exists.
    s.widget = "AdBanner" + std::to_string(id_);
    return s;
}

}  // namespace sdk::adnet
