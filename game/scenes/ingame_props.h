#pragma once

#include <string>

#include "engine/ui/color.h"

namespace engine {
class Object;
}

namespace game {

struct PropData;
class GameManager;

// Destructible props of the "InGame" scene (game/level/exploder.h), built from loose pieces.

// A level's prop: a pyramid of crates (six planks each), of barrels (a drum and its lid each) or
// of hay bales (two halves each), or a fence of posts and rails, under parent with a trigger
// around it that bursts it when the vehicle drives in, and a puff of splinters, chips or straw.
engine::Object& BuildProp(const PropData& prop, engine::Object* parent);

// A gift box of ten pieces (four walls, a floor, a lid, two ribbon bands and a two-loop bow),
// about 1 m wide, centred on its object, bursting into confetti; tapping it reports rewardNo.
engine::Object& BuildGiftBox(const std::string& name, engine::Color box, engine::Color ribbon,
                             int rewardNo, engine::Object* parent);

// The lucky panel's widgets under the canvas (game/scenes/ingame_lucky.cpp), wired to the level
// controller; it rests off the right of the screen.
engine::Object& BuildLuckyPanel(engine::Object& canvas, GameManager& gm);
// The panel's 3D stage of three gift boxes on the camera; after BuildLuckyPanel and the fade.
void BuildLuckyStage(GameManager& gm, engine::Object& camera, engine::Object& canvas);
// The coin shower of the minutes reward ("CoinsAnimationPack"), off until it bursts.
void BuildCoinShower(engine::Object& canvas, GameManager& gm);

}  // namespace game
