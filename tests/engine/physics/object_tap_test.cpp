// Taps on objects of the 3D view: a press beside every widget is cast from the main camera
// through the pointer, and the nearest collider's object (or its nearest ancestor with a tap
// handler) is told; triggers that handle no tap are passed through.
#include "engine/physics/object_tap.h"

#include <gtest/gtest.h>

#include <vector>

#include "../ui/ui_fixture.h"
#include "engine/core/camera.h"
#include "engine/physics/colliders.h"
#include "engine/ui/screen.h"

namespace engine {
namespace {

// Keeps a copy of the events it is told, so tests can count taps and inspect them afterwards.
class TapLog : public Component, public ITapHandler {
  public:
    std::vector<TapEvent> taps;
    void OnTap(const TapEvent& e) override { taps.push_back(e); }
};

class ObjectTapTest : public testing::UiTest {
  protected:
    // The camera stays at the origin with its default rotation, facing +Z, which is why BoxAhead
    // can use plain world coordinates.
    ObjectTapTest() {
        Object& cam = Object::Create("Main Camera");
        cam.AddComponent<Camera>().mainCamera = true;
        camera = &cam;
    }

    // A box of the given size, with or without a trigger, `ahead` metres in front of the camera
    // and `right` to its right.
    Object& BoxAhead(const char* name, float ahead, float right = 0, bool trigger = false) {
        Object& o = Object::Create(name);
        o.SetPosition({right, 0, ahead});
        // The size is left at its default edge of 1, so the front face is half a metre nearer than
        // `ahead`.
        auto& c = o.AddComponent<BoxCollider>();
        c.isTrigger = trigger;
        return o;
    }
    Vec2 Centre() const { return {960, 540}; }
    // Frames run after the click, so that a check following Press sees its result.
    void Press(Vec2 at) {
        input_.Click(at);
        Frame(2);
    }

    Object* camera = nullptr;
};

TEST_F(ObjectTapTest, ThePressGoesToTheNearestColliderOnTheRay) {
    auto& near = BoxAhead("Near", 5, 0, true).AddComponent<TapLog>();
    auto& far = BoxAhead("Far", 10).AddComponent<TapLog>();
    // This box spans x from 3.5 to 4.5, well off the ray through the screen centre.
    auto& aside = BoxAhead("Aside", 5, 4).AddComponent<TapLog>();
    Press(Centre());
    ASSERT_EQ(near.taps.size(), 1u) << "triggers are tapped too";
    EXPECT_TRUE(far.taps.empty());
    EXPECT_TRUE(aside.taps.empty());
    // The hit is on the front face: 5 - 0.5 = 4.5.
    EXPECT_NEAR(near.taps[0].point.z, 4.5f, 1e-3f);
    EXPECT_EQ(near.taps[0].screenPosition, Centre());
    EXPECT_EQ(near.taps[0].collider, near.GetObject().GetComponent<Collider>());
}

// A hint's trigger in front of a prop does not take the tap: the ray goes on through triggers
// that nothing would handle a tap on, and a solid collider stops it whether or not it handles one.
TEST_F(ObjectTapTest, ATapPassesThroughTriggersThatHandleNoTapAndStopsAtASolid) {
    auto& prop = BoxAhead("Prop", 10).AddComponent<TapLog>();
    Object& hint = BoxAhead("Hint", 5, 0, true);
    Object& inner = Object::Create("Inner", &hint);  // a trigger inside, with no handler either
    inner.SetPosition({0, 0, 6});
    inner.AddComponent<BoxCollider>().isTrigger = true;
    EXPECT_EQ(TapWorldAt(Centre(), {1920, 1080}, 0), 1);
    ASSERT_EQ(prop.taps.size(), 1u);
    EXPECT_NEAR(prop.taps[0].point.z, 9.5f, 1e-3f);
    EXPECT_EQ(TapHitAt(Centre(), {1920, 1080}).collider, prop.GetObject().GetComponent<Collider>());

    // A handler on the trigger (or above it) makes it a tap target again.
    auto& hintLog = hint.AddComponent<TapLog>();
    EXPECT_EQ(TapWorldAt(Centre(), {1920, 1080}, 0), 1);
    EXPECT_EQ(hintLog.taps.size(), 1u);
    EXPECT_EQ(prop.taps.size(), 1u);
    hintLog.SetEnabled(false);  // a disabled one does not
    EXPECT_EQ(TapWorldAt(Centre(), {1920, 1080}, 0), 1);
    EXPECT_EQ(prop.taps.size(), 2u);

    BoxAhead("Wall", 3);  // solid, no handler: the tap stops there
    EXPECT_EQ(TapWorldAt(Centre(), {1920, 1080}, 0), 0);
    EXPECT_EQ(prop.taps.size(), 2u);
}

TEST_F(ObjectTapTest, ScreenPointsAndRaysAgree) {
    Object& box = BoxAhead("Aside", 8, 3);
    box.SetPosition({3, 1.5f, 8});
    auto& log = box.AddComponent<TapLog>();
    const Camera& cam = *camera->GetComponent<Camera>();
    Vec2 at;
    ASSERT_TRUE(WorldToScreenPoint(cam, box.Position(), {1920, 1080}, at));
    // The box is right of and above the view axis, and both coordinates exceed the centre, so
    // screen y grows upwards.
    EXPECT_GT(at.x, 960);
    EXPECT_GT(at.y, 540);
    const ScreenRay ray = ScreenPointToRay(cam, at, {1920, 1080});
    const Vec3 toBox = glm::normalize(box.Position() - ray.origin);
    // Two unit vectors with a dot product of 1 point the same way: going to the screen and back
    // recovers the direction to the box.
    EXPECT_NEAR(glm::dot(toBox, ray.direction), 1.0f, 1e-4f);
    Press(at);
    EXPECT_EQ(log.taps.size(), 1u);
    Vec2 behind;
    EXPECT_FALSE(WorldToScreenPoint(cam, {0, 0, -5}, {1920, 1080}, behind));
}

// The ray goes through the pointer on the screen as it is now: the middle of a smaller window
// is the middle of the view.
TEST_F(ObjectTapTest, APressIsCastThroughTheScreenOfTheCurrentSize) {
    Screen::SetSize(1280, 720);
    auto& log = BoxAhead("Box", 5).AddComponent<TapLog>();
    Press({640, 360});
    EXPECT_EQ(log.taps.size(), 1u);
    EXPECT_EQ(TapWorldAt({640, 360}, {1280, 720}, 0), 1);
    EXPECT_EQ(TapWorldAt({640, 360}, {1920, 1080}, 0), 0) << "off the middle of a larger screen";
}

TEST_F(ObjectTapTest, AChildWithoutAHandlerTapsItsNearestAncestorWithOne) {
    Object& prop = Object::Create("Prop");
    auto& log = prop.AddComponent<TapLog>();
    // The collider is on the child and the handler on the parent, so the tap has to climb one
    // level.
    Object& piece = Object::Create("Piece", &prop);
    piece.SetPosition({0, 0, 6});
    piece.AddComponent<BoxCollider>();
    Press(Centre());
    EXPECT_EQ(log.taps.size(), 1u);
}

TEST_F(ObjectTapTest, NothingIsTappedThroughAWidgetWithoutACameraOrWhenDisabled) {
    auto& log = BoxAhead("Box", 5).AddComponent<TapLog>();
    Box("Cover", {900, 500}, {120, 80});
    Press(Centre());
    EXPECT_TRUE(log.taps.empty()) << "a widget takes the press";
    Press({100, 100});
    EXPECT_TRUE(log.taps.empty()) << "the ray misses";

    log.SetEnabled(false);
    EXPECT_EQ(TapWorldAt(Centre(), {1920, 1080}, 0), 0) << "a disabled handler";
    log.SetEnabled(true);
    camera->SetActive(false);
    EXPECT_EQ(TapWorldAt(Centre(), {1920, 1080}, 0), 0) << "no main camera";
}

}  // namespace
}  // namespace engine
