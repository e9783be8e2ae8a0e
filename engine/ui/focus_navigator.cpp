#include "engine/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/object_tap.h"
#include "engine/ui/button.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"

namespace engine {
namespace {

constexpr float kStickPush = 0.5f;     // a stick pushed this far is a move
constexpr double kFirstRepeat = 0.4;   // seconds a held direction waits before repeating
constexpr double kRepeatEvery = 0.15;  // then between moves
constexpr float kRingWidth = 8;        // canvas units the frame stands out round the widget
constexpr float kScrollMargin = 24;    // pixels kept between a focused widget and the view's edge

// The button or slider a graphic belongs to: the nearest at or above its object.
Selectable* SelectableOf(Object* o) {
    for (; o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            // A disabled selectable is passed over and the search goes on upwards, so an enabled
            // one further up may be found instead.
            if (!c->IsActiveAndEnabled()) continue;
            if (auto* s = dynamic_cast<Selectable*>(c.get())) return s;
        }
    }
    return nullptr;
}

ScrollRect* ScrollOf(Object& o) {
    for (Object* p = o.Parent(); p; p = p->Parent()) {
        if (auto* s = p->GetComponent<ScrollRect>(); s && s->IsActiveAndEnabled()) return s;
    }
    return nullptr;
}

Object& ViewportOf(ScrollRect& s) {
    Object* v = s.viewport.Get();
    return v ? *v : s.GetObject();
}

Vec2 CentreOf(const Object& o) {
    return ui::ScreenRect(o).Center();
}

Object* TopmostAt(const std::vector<ui::DrawItem>& items, Vec2 p) {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->graphic->raycastTarget && it->screenRect.Contains(p)) {
            return &it->graphic->GetObject();
        }
    }
    return nullptr;
}

bool Within(const Object* o, const Object& root) {
    return o && (o == &root || o->IsChildOf(root));
}

// Rows from the top, each from the left: centres within half a small widget's height share a
// row.
void ReadingOrder(std::vector<Object*>& widgets) {
    std::vector<std::pair<Object*, Vec2>> at;
    for (Object* w : widgets)
        at.emplace_back(w, CentreOf(*w));
    std::stable_sort(at.begin(), at.end(),
                     [](const auto& a, const auto& b) { return a.second.y > b.second.y; });
    constexpr float kRowTolerance = 30;
    widgets.clear();
    for (std::size_t start = 0; start < at.size();) {
        std::size_t end = start + 1;
        // Each centre is compared with the first of its row, not with its neighbour, so a slow
        // slope cannot merge rows: at heights 500, 480 and 465 the third is 35 below the first and
        // starts a new row.
        while (end < at.size() && at[start].second.y - at[end].second.y < kRowTolerance)
            ++end;
        std::stable_sort(at.begin() + static_cast<std::ptrdiff_t>(start),
                         at.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const auto& a, const auto& b) { return a.second.x < b.second.x; });
        for (std::size_t i = start; i < end; ++i)
            widgets.push_back(at[i].first);
        start = end;
    }
}

}  // namespace

FocusNavigator::FocusNavigator() : engine_(&Engine::Current()) {
    // After the input's hook and the pointer router's, so a frame sees its own pad input.
    PointerRouter::Get();
    hook_ = engine_->AddHook(FramePhase::Input, [this] { Process(); });
}

FocusNavigator::~FocusNavigator() {
    hook_.Disconnect();
}

FocusNavigator& FocusNavigator::Get() {
    return Engine::Current().Service<FocusNavigator>();
}

bool FocusNavigator::Showing() const {
    return !suspended && Input::LastDevice() == InputDevice::Gamepad;
}

Object* FocusNavigator::Focused() const {
    return Showing() ? focused_.Get() : nullptr;
}

std::vector<Object*> FocusNavigator::Reachable() const {
    const auto items = ui::CollectDrawList();
    const Rect screen{{0, 0},
                      {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}};
    std::vector<Selectable*> seen;
    std::vector<Object*> out;
    for (const ui::DrawItem& item : items) {
        Selectable* s = SelectableOf(&item.graphic->GetObject());
        if (!s || (!item.graphic->raycastTarget && !s->padOnly)) continue;
        if (std::find(seen.begin(), seen.end(), s) != seen.end()) continue;
        seen.push_back(s);
        if (!s->IsInteractable() || !s->padFocus) continue;
        if (!dynamic_cast<Button*>(s) && !dynamic_cast<Slider*>(s)) continue;
        Object& widget = s->GetObject();
        const Vec2 centre = CentreOf(widget);
        ScrollRect* scroll = ScrollOf(widget);
        const bool inView = !scroll || ui::ScreenRect(ViewportOf(*scroll)).Contains(centre);
        if (screen.Contains(centre) && inView) {
            // A pad-only widget stands for a pointer press at its centre that meets no widget.
            Object* top = TopmostAt(items, centre);
            if (s->padOnly ? !top : SelectableOf(top) == s) out.push_back(&widget);
            continue;
        }
        // Scrolled out of sight: reachable while its scroll view is.
        if (scroll) {
            Object& view = ViewportOf(*scroll);
            const Vec2 viewCentre = CentreOf(view);
            const Object* top = TopmostAt(items, viewCentre);
            if (screen.Contains(viewCentre) &&
                (Within(top, scroll->GetObject()) || Within(top, view))) {
                out.push_back(&widget);
            }
        }
    }
    ReadingOrder(out);
    return out;
}

void FocusNavigator::Validate(const std::vector<Object*>& reachable) {
    Object* now = focused_.Get();
    const bool held = now && std::find(reachable.begin(), reachable.end(), now) != reachable.end();
    if (held && !stopGap_) return;
    Object* pick = nullptr;
    for (Object* o : reachable) {
        const auto* s = o->GetComponent<Selectable>();
        if (s && s->padFirst) {
            pick = o;
            break;
        }
    }
    if (pick) {
        // the page's main button
    } else if (held) {
        return;  // still waiting for a main button, which this page may not have
    } else if (hadFocus_) {
        // The page changed under the focus: the widget nearest to where it was.
        float best = std::numeric_limits<float>::max();
        for (Object* o : reachable) {
            const float d = glm::length(CentreOf(*o) - lastCentre_);
            if (d < best) best = d, pick = o;
        }
    } else if (!reachable.empty()) {
        pick = reachable.front();
    }
    const auto* chosen = pick ? pick->GetComponent<Selectable>() : nullptr;
    const bool main = chosen && chosen->padFirst;
    Focus(pick);
    stopGap_ = pick && !main;
}

void FocusNavigator::Focus(Object* widget) {
    focused_ = widget;
    stopGap_ = false;
    if (widget) {
        hadFocus_ = true;
        ScrollIntoView(*widget);
        lastCentre_ = CentreOf(*widget);
    }
    ShowRing(Showing() ? widget : nullptr);
}

bool FocusNavigator::Move(Vec2 direction) {
    const auto reachable = Reachable();
    Validate(reachable);
    Object* from = focused_.Get();
    if (!from) return false;
    const Rect fromRect = ui::ScreenRect(*from);
    const Vec2 start = fromRect.Center();
    // Only widgets a good way beyond the focused one's centre count (a quarter of its size that
    // way), so a neighbour in the same row that sits a little lower is not "below", while a
    // button inside a big card still is.
    const float reach =
        0.25f * std::abs(fromRect.size.x * direction.x + fromRect.size.y * direction.y);
    Object* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Object* o : reachable) {
        if (o == from) continue;
        const Vec2 d = CentreOf(*o) - start;
        const float along = d.x * direction.x + d.y * direction.y;
        if (along <= std::max(1.0f, reach)) continue;
        // Straight ahead beats a nearer widget off to the side.
        const float across = std::abs(d.x * direction.y - d.y * direction.x);
        // Lower is better. Moving right, a widget at offset (100, 60) scores 100 + 2 * 60 = 220
        // and loses to one at (180, 0) with 180.
        const float score = along + 2 * across;
        if (score < bestScore) bestScore = score, best = o;
    }
    if (!best) return false;
    Focus(best);
    return true;
}

void FocusNavigator::Process() {
    if (!Showing()) {
        ShowRing(nullptr);
        // A direction still held when the pad takes over again then counts as a new push.
        heldDirection_ = {0, 0};
        return;
    }
    const auto reachable = Reachable();
    Validate(reachable);
    // Validate returns early for a focus that is still good, so a ring removed while hidden has to
    // be put back here.
    if (focused_.Get() && !ring_.Get()) ShowRing(focused_.Get());

    // The d-pad wins over the stick; a held direction repeats.
    Vec2 dir{0, 0};
    // Later tests overwrite earlier ones, so of several held directions right wins, then left,
    // then down.
    if (Input::GetGamepadButton(GamepadButton::DpadUp)) dir = {0, 1};
    if (Input::GetGamepadButton(GamepadButton::DpadDown)) dir = {0, -1};
    if (Input::GetGamepadButton(GamepadButton::DpadLeft)) dir = {-1, 0};
    if (Input::GetGamepadButton(GamepadButton::DpadRight)) dir = {1, 0};
    if (dir == Vec2{0, 0}) {
        const float x = Input::GetGamepadAxis(GamepadAxis::LeftX);
        const float y = Input::GetGamepadAxis(GamepadAxis::LeftY);
        if (std::max(std::abs(x), std::abs(y)) >= kStickPush) {
            dir = std::abs(x) >= std::abs(y) ? Vec2{x > 0 ? 1.0f : -1.0f, 0}
                                             : Vec2{0, y > 0 ? 1.0f : -1.0f};
        }
    }
    // Unscaled, so repeats keep their pace while game time is slowed or paused.
    const double now = Time::UnscaledTime();
    bool step = false;
    if (dir != heldDirection_) {
        step = dir != Vec2{0, 0};
        // Held from second 10, a direction moves at 10, then at about 10.4, 10.55 and 10.7.
        repeatAt_ = now + kFirstRepeat;
    } else if (dir != Vec2{0, 0} && now + kTimeTolerance >= repeatAt_) {
        step = true;
        repeatAt_ = now + kRepeatEvery;
    }
    heldDirection_ = dir;
    if (step) {
        auto* slider = focused_.Get() ? focused_->GetComponent<Slider>() : nullptr;
        if (slider && dir.y == 0) {
            Step(*slider, dir.x > 0 ? 1 : -1);
        } else {
            Move(dir);
        }
    }
    // Read after the move, so a press in the same frame lands on the newly focused widget.
    if (Input::GetGamepadButtonDown(GamepadButton::A)) Press();
    if (Input::GetGamepadButtonDown(GamepadButton::LeftShoulder)) Shoulder(-1);
    if (Input::GetGamepadButtonDown(GamepadButton::RightShoulder)) Shoulder(1);
}

void FocusNavigator::Press() {
    Object* o = focused_.Get();
    auto* button = o ? o->GetComponent<Button>() : nullptr;
    if (!button || !button->IsInteractable()) return;
    // The player has used the focus where it fell: it stays there (on the arrow that steps
    // through a list) rather than going to a main button that the press brings in.
    stopGap_ = false;
    button->Click();
}

int FocusNavigator::TapWorldUnder(const Object& widget) {
    const Vec2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    return TapWorldAt(CentreOf(widget), screen, kPadPointerId);
}

void FocusNavigator::Step(Selectable& s, int side) {
    auto& slider = static_cast<Slider&>(s);
    float step = (slider.MaxValue() - slider.MinValue()) / 10;
    // Keeps the step from rounding to nothing: a range of 3 gives 0.3, rounded to 0 and raised to
    // 1, while a range of 25 gives 2.5, rounded to 3.
    if (slider.WholeNumbers()) step = std::max(1.0f, std::round(step));
    slider.SetValue(slider.Value() + step * static_cast<float>(side));
}

void FocusNavigator::Shoulder(int side) {
    Object* o = focused_.Get();
    ScrollRect* scroll = o ? ScrollOf(*o) : nullptr;
    if (!scroll) return;
    const Rect view = ui::ScreenRect(ViewportOf(*scroll));
    const Vec2 page =
        scroll->horizontal ? Vec2{view.Width() * 0.8f, 0} : Vec2{0, view.Height() * 0.8f};
    // The focus stays in sight: the reachable widget of the view nearest its old place.
    const Vec2 was = CentreOf(*o);
    // A page is four fifths of the view, so some content stays in sight. The sign differs by axis:
    // side 1 gives a negative x offset but a positive y offset, as y points up.
    scroll->ScrollBy(-page * static_cast<float>(side) * (scroll->horizontal ? 1.0f : -1.0f));
    Object* pick = nullptr;
    float best = std::numeric_limits<float>::max();
    for (Object* w : Reachable()) {
        // Reachable is asked again after the scroll and also lists widgets out of sight, so those
        // outside the view are filtered out.
        if (ScrollOf(*w) != scroll || !view.Contains(CentreOf(*w))) continue;
        const float d = glm::length(CentreOf(*w) - was);
        if (d < best) best = d, pick = w;
    }
    if (pick) Focus(pick);
}

void FocusNavigator::ScrollIntoView(Object& widget) {
    ScrollRect* scroll = ScrollOf(widget);
    if (!scroll) return;
    const Rect view = ui::ScreenRect(ViewportOf(*scroll));
    const Rect r = ui::ScreenRect(widget);
    Vec2 by{0, 0};
    if (scroll->horizontal) {
        // The offset brings the widget inside with the margin to spare: a left edge at 60 in a
        // view starting at 100 gives 100 - 60 + 24 = 64, landing at 124. For a widget past both
        // edges the second test decides.
        if (r.min.x < view.min.x) by.x = view.min.x - r.min.x + kScrollMargin;
        if (r.Max().x > view.Max().x) by.x = view.Max().x - r.Max().x - kScrollMargin;
    }
    if (scroll->vertical) {
        if (r.min.y < view.min.y) by.y = view.min.y - r.min.y + kScrollMargin;
        if (r.Max().y > view.Max().y) by.y = view.Max().y - r.Max().y - kScrollMargin;
    }
    if (by != Vec2{0, 0}) scroll->ScrollBy(by);
}

void FocusNavigator::ShowRing(Object* widget) {
    Object* ring = ring_.Get();
    // As a child of its widget the ring moves with it, so the same widget needs no new one.
    if (ring && widget && ring->Parent() == widget) return;
    if (ring) {
        ring->SetActive(false);
        engine_->Destroy(*ring);
        ring_ = nullptr;
    }
    if (!widget) return;
    Object& frame = ui::CreateWidget("PadFocus", widget);
    auto* rt = frame.GetComponent<RectTransform>();
    rt->Stretch();
    rt->sizeDelta = {2 * kRingWidth, 2 * kRingWidth};
    // Four bars along the edges: the widget itself stays in sight.
    const struct {
        Vec2 min, max, size;
    } bars[] = {{{0, 1}, {1, 1}, {0, kRingWidth}},
                {{0, 0}, {1, 0}, {0, kRingWidth}},
                {{0, 0}, {0, 1}, {kRingWidth, 0}},
                {{1, 0}, {1, 1}, {kRingWidth, 0}}};
    for (const auto& b : bars) {
        Object& bar = ui::CreateWidget("Bar", &frame);
        auto* brt = bar.GetComponent<RectTransform>();
        brt->SetAnchors(b.min, b.max);
        // Across its thin side a bar's pivot sits on the edge it is anchored to, so it grows
        // inwards: the top bar, with both y anchors at 1, gets pivot y 1 and hangs down from the
        // frame's top.
        brt->pivot = {b.min.x == b.max.x ? b.min.x : 0.5f, b.min.y == b.max.y ? b.min.y : 0.5f};
        brt->sizeDelta = b.size;
        auto& image = bar.AddComponent<Image>();
        image.color = {1.0f, 0.85f, 0.1f, 1};
        // The bars are drawn over the widget, and as raycast targets they could be what TopmostAt
        // reports in place of what lies beneath.
        image.raycastTarget = false;
    }
    ring_ = &frame;
}

}  // namespace engine
