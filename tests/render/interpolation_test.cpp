#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_interpolation.h"

namespace engine {
namespace {

// A body falling freely, drawn between the physics steps.
class InterpolationTest : public ::testing::Test {
  protected:
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    RenderInterpolation& interp = Engine::Current().Service<RenderInterpolation>();
    Object& body = MakeBody();

    Object& MakeBody() {
        Object& o = Object::Create("Crate");
        o.SetPosition({0, 100, 0});
        o.AddComponent<BoxCollider>();
        o.AddComponent<Rigidbody>();
        Object& look = Object::Create("Look", &o);
        look.SetLocalPosition({0, 1, 0});
        return o;
    }
    float DrawnY(const Object& o) {
        interp.BeginDraw();
        return interp.DrawMatrix(o)[3].y;
    }
};

TEST_F(InterpolationTest, DrawsBetweenTheLastTwoSteps) {
    engine->Frame(0.02);
    engine->Frame(0.02);
    const float before = body.Position().y;
    engine->Frame(0.02);
    const float after = body.Position().y;
    ASSERT_LT(after, before);
    // Half a step into the next one: drawn half way between the last two poses.
    engine->Frame(0.01);
    EXPECT_NEAR(RenderInterpolation::Alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(DrawnY(body), (before + after) / 2, 1e-3f);
    // What the body carries moves with it.
    Object& look = *body.Find("Look");
    EXPECT_NEAR(DrawnY(look), (before + after) / 2 + 1, 1e-3f);
    Vec3 p;
    Quat q;
    interp.DrawPose(look, p, q);
    EXPECT_NEAR(p.y, (before + after) / 2 + 1, 1e-3f);
}

TEST_F(InterpolationTest, ABodyPutSomewhereByHandIsDrawnThere) {
    engine->Frame(0.02);
    engine->Frame(0.02);
    engine->Frame(0.01);
    body.SetPosition({5, 3, 0});  // a teleport between steps
    EXPECT_NEAR(DrawnY(body), 3, 1e-5f);
    // The next steps start from there: no sweep from the old place.
    engine->Frame(0.01);
    engine->Frame(0.01);
    EXPECT_NEAR(DrawnY(body), body.Position().y, 0.05f);
    EXPECT_NEAR(interp.DrawMatrix(body)[3].x, 5, 1e-4f);
}

TEST_F(InterpolationTest, ObjectsWithoutABodyAreDrawnAsTheyStand) {
    Object& still = Object::Create("Sign");
    still.SetPosition({1, 2, 3});
    engine->Frame(0.03);
    EXPECT_NEAR(DrawnY(still), 2, 1e-6f);
}

}  // namespace
}  // namespace engine
