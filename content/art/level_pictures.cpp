// The level pictures painted while the game runs: the HUD's map of the level being played and the
// level cards' plans, both drawn by PaintPlan from the level's file.
#include "content/art/level_pictures.h"

#include <array>
#include <memory>
#include <utility>

#include "content/art/course_plan.h"
#include "content/level_data.h"
#include "engine/render/icon_painter.h"

namespace game {
namespace {

using engine::IconPainter;

std::shared_ptr<const LevelData>& MapLevel() {
    static std::shared_ptr<const LevelData> level;
    return level;
}

// A level's plan, or where there is none a plain rounded tile.
void PaintLevel(const LevelData* level, PlanLook look, IconPainter& p) {
    if (!level) {
        const float top = p.Top();
        p.Fill(IconPainter::Box({0.5f, top * 0.5f}, {0.5f, top * 0.5f}, 0.06f),
               engine::Color{0.2f, 0.24f, 0.32f, 0.8f});
        return;
    }
    PaintPlan(*level, PlanFrame::Of(*level, p.Aspect()), look, p);
}

void PaintMap(IconPainter& p) {
    PaintLevel(MapLevel().get(), PlanLook::Map, p);
}

template <int N>
void PaintCard(IconPainter& p) {
    PaintLevel(LevelLibrary::Get().Level(N), PlanLook::Card, p);
}

template <std::size_t... I>
constexpr std::array<void (*)(IconPainter&), sizeof...(I)> CardPainters(std::index_sequence<I...>) {
    return {&PaintCard<static_cast<int>(I) + 1>...};
}

// The names live as long as the pictures' table.
const std::vector<std::string>& CardNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (int n = 1; n <= kLevelPlanPictures; ++n)
            out.push_back("level_plan_" + std::to_string(n));
        return out;
    }();
    return names;
}

}  // namespace

std::string LevelPlanPicture(int level) {
    if (level < 1 || level > kLevelPlanPictures) return {};
    return CardNames()[static_cast<std::size_t>(level - 1)];
}

void ShowLevelOnMap(const LevelData& level) {
    MapLevel() = std::make_shared<const LevelData>(level);
    engine::RepaintPicture(kCourseMapPicture);
}

std::vector<engine::PictureDef> LevelPictureDefs() {
    // Matched by their whole names only: no sprite name that merely contains a word of theirs
    // draws them.
    std::vector<engine::PictureDef> defs{{kCourseMapPicture, "", 1, PaintMap, 2}};
    constexpr auto painters = CardPainters(std::make_index_sequence<kLevelPlanPictures>());
    for (int n = 1; n <= kLevelPlanPictures; ++n)
        defs.push_back({CardNames()[static_cast<std::size_t>(n - 1)].c_str(), "", 1,
                        painters[static_cast<std::size_t>(n - 1)]});
    return defs;
}

}  // namespace game
