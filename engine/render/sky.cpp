/*
 * Keeps one sky material and a change counter for each engine, and works out how a place's light
 * alters a material. Sky::Set replaces the material and raises the counter, so a caller that
 * remembers the last Version() it saw can tell when to refresh what it derived. Lit works on a
 * copy and leaves the stored sky alone.
 */
#include "engine/render/sky.h"

#include "engine/core/engine.h"

namespace engine {
namespace {

struct SkyState {
    SkyMaterial material = SkyMaterial::Day();
    int version = 0;
};

SkyState& State() {
    // A material set while no engine is current stays here and does not carry over into an
    // engine's own state.
    static SkyState detached;  // without an engine
    return Engine::HasCurrent() ? Engine::Current().Service<SkyState>() : detached;
}

}  // namespace

SkyMaterial SkyMaterial::Day() {
    SkyMaterial m;
    m.name = "Day";
    return m;
}

SkyMaterial SkyMaterial::Evening() {
    SkyMaterial m;
    m.name = "Evening";
    m.zenith = {0.22f, 0.30f, 0.62f, 1};
    m.horizon = {1.0f, 0.70f, 0.45f, 1};
    m.groundHaze = {0.95f, 0.74f, 0.58f, 1};
    m.sunColor = {1.0f, 0.78f, 0.52f, 1};
    m.sunDirection = {0.55f, 0.32f, -0.6f};
    m.sunIntensity = 1.0f;
    m.ambient = {0.58f, 0.50f, 0.56f, 1};
    m.cloudCover = 0.55f;
    m.cloudColor = {1.0f, 0.86f, 0.78f, 1};
    m.fogDistance = 360;
    return m;
}

SkyMaterial SkyMaterial::Preset(std::string_view name) {
    return name == "Evening" ? Evening() : Day();
}

SkyMaterial Lit(const SkyMaterial& sky, const WorldLight& light) {
    SkyMaterial m = sky;
    // Alpha is kept: a skyTint of 0.5 turns a zenith blue of 0.95 into 0.475 and leaves a at 1.
    const auto tint = [&](Color c) {
        return Color{c.r * light.skyTint.r, c.g * light.skyTint.g, c.b * light.skyTint.b, c.a};
    };
    m.zenith = tint(sky.zenith);
    m.horizon = tint(sky.horizon);
    m.cloudColor = tint(sky.cloudColor);
    m.groundHaze = light.haze.value_or(tint(sky.groundHaze));
    m.sunColor = light.sunColor.value_or(sky.sunColor);
    m.sunIntensity = light.sunIntensity.value_or(sky.sunIntensity);
    m.sunDirection = light.sunDirection.value_or(sky.sunDirection);
    m.ambient = light.ambient.value_or(sky.ambient);
    m.fogDistance = light.fogDistance.value_or(sky.fogDistance);
    m.cloudCover = light.cloudCover.value_or(sky.cloudCover);
    return m;
}

const SkyMaterial& Sky::Current() {
    return State().material;
}

void Sky::Set(const SkyMaterial& material) {
    SkyState& s = State();
    s.material = material;
    ++s.version;
}

int Sky::Version() {
    return State().version;
}

}  // namespace engine
