// Fuzzes the level loader: any bytes either load as a level with sound values or are refused
// with a message that names the file. A crash, a hang, a sanitizer report or a loaded level
// with non-finite or empty sizes is a finding.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/level_data.h"

namespace {

bool Finite(engine::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "unsound level loaded: %s\n", what);
    std::abort();
}

void CheckShapes(const std::vector<game::ShapeData>& shapes) {
    for (const game::ShapeData& s : shapes) {
        Require(Finite(s.position) && Finite(s.rotation) && Finite(s.size), "shape numbers");
        Require(s.size.x > 0 && s.size.y > 0 && s.size.z > 0, "shape size");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string name = "level_01.json";
    std::string error;
    const auto level = game::ParseLevel(text, name, error);
    if (!level) {
        Require(error.rfind(name + ": ", 0) == 0, "a refusal that does not name the file");
        return 0;
    }
    Require(Finite(level->startPosition) && std::isfinite(level->startYaw), "start");
    CheckShapes(level->ground);
    CheckShapes(level->obstacles);
    for (const auto& m : level->movers) {
        CheckShapes({m.body});
        Require(std::isfinite(m.speed) && m.speed > 0 && Finite(m.destination), "mover");
    }
    for (const auto& b : level->buttons)
        CheckShapes(b.gate.parts);
    for (const auto* points : {&level->stars, &level->coins})
        for (const auto& p : *points)
            Require(Finite(p), "pickup position");
    Require(std::isfinite(level->solutionSpeed) && level->solutionSpeed > 0, "solution speed");
    for (const auto& w : level->solution)
        Require(Finite(w.position) && std::isfinite(w.speed), "solution waypoint");
    return 0;
}
