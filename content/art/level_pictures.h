#pragma once

#include <string>
#include <vector>

#include "engine/render/sprites.h"

namespace game {

struct LevelData;

// The pictures of levels that the game paints while it runs, from the level files (handed over
// with the others by RegisterGamePictures):
//   "course_map"    the HUD's map of the level being played (ShowLevelOnMap), square
//   "level_plan_N"  the picture on level N's card: the plan of level N of LevelLibrary::Get(),
//                   painted when the card first shows and kept for the run
inline constexpr const char* kCourseMapPicture = "course_map";
inline constexpr int kLevelPlanPictures = 22;
// The card picture's name of that level ("" for a level without one).
std::string LevelPlanPicture(int level);

// The level the map shows from now on (it keeps a copy); its picture is painted anew when it is
// next drawn.
void ShowLevelOnMap(const LevelData& level);

std::vector<engine::PictureDef> LevelPictureDefs();

}  // namespace game
