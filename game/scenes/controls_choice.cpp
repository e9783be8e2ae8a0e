#include "game/scenes/controls_choice.h"

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/kit/widget_kit.h"
#include "game/level/click_sound.h"
#include "game/vehicle/controller_choice.h"
#include "game/vehicle/mobile_buttons.h"

namespace game {
namespace {

// Keeps the caption on the current choice (it may change elsewhere: the other page, a script).
class ControlsCaption : public engine::Component {
  public:
    engine::Ref<engine::Text> text;
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }
    void Refresh() {
        engine::Text* t = text.Get();
        const char* want = ControllerChoice::Caption();
        if (t && t->text != want) t->text = want;
    }
};

}  // namespace

engine::Button& BuildControlsChoice(engine::Object& parent, std::string name, engine::Vec2 pos,
                                    engine::Vec2 size) {
    ControllerChoice::Apply();  // the caption shows the choice this run will drive with
    engine::Button& b = kit::MakeButton(parent, std::move(name), pos, size, "button_purple",
                                        kit::palette::purple, ControllerChoice::Caption(), 44);
    auto& caption = b.GetObject().AddComponent<ControlsCaption>();
    caption.text = b.GetObject().Find("Text")->GetComponent<engine::Text>();
    engine::Ref<ControlsCaption> ref(&caption);
    b.onClick.AddLayoutListener([ref] {
        CreateClickSound();  // muting is the listener volume's business
        ControllerChoice::Toggle();
        if (MobileButtons* panel = MobileButtons::agent.Get()) panel->ApplyControllerType();
        if (ControlsCaption* c = ref.Get()) c->Refresh();
    });
    return b;
}

}  // namespace game
