#include "game/progress/game_settings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include "engine/core/compat.h"
#include "engine/prefs/prefs.h"

namespace game {
namespace {

using engine::Prefs;
using CameraView = GameSettings::CameraView;
using Quality = GameSettings::Quality;
using Range = GameSettings::Range;

constexpr std::array<std::string_view, GameSettings::kCameraViewCount> kCameraNames{
    "chase", "chaseFar", "top", "orbit", "driver"};
constexpr std::array<std::string_view, 3> kQualityNames{"auto", "light", "full"};

// A sentinel no setting stores, to tell an integer entry from an absent or text one.
constexpr int kNoInt = INT_MIN;

bool ReadFlag(std::string_view key, bool def) {
    const int v = Prefs::GetInt(key, kNoInt);
    if (v == 0) return false;
    if (v == 1) return true;
    return def;
}

void WriteFlag(std::string_view key, bool on) {
    Prefs::SetInt(key, on ? 1 : 0);
}

float Clamp(float v, Range r) {
    return std::clamp(v, r.min, r.max);
}

float ReadNumber(std::string_view key, float def, Range range) {
    const int asInt = Prefs::GetInt(key, kNoInt);
    if (asInt != kNoInt) return Clamp(static_cast<float>(asInt), range);
    const std::string text = Prefs::GetString(key);
    float v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = engine::FromChars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v)) return def;
    return Clamp(v, range);
}

bool WriteNumber(std::string_view key, float v, Range range) {
    if (!std::isfinite(v)) return false;
    v = Clamp(v, range);
    std::array<char, 32> buf{};
    const auto [ptr, ec] = engine::ToChars(buf.data(), buf.data() + buf.size(), v);
    if (ec != std::errc()) return false;
    Prefs::SetString(key, std::string_view(buf.data(), static_cast<size_t>(ptr - buf.data())));
    return true;
}

}  // namespace

bool GameSettings::Sensors() {
    return ReadFlag(kSensorsKey, true);
}
void GameSettings::SetSensors(bool on) {
    WriteFlag(kSensorsKey, on);
}
bool GameSettings::Guide() {
    return ReadFlag(kGuideKey, true);
}
void GameSettings::SetGuide(bool on) {
    WriteFlag(kGuideKey, on);
}
bool GameSettings::Ghost() {
    return ReadFlag(kGhostKey, true);
}
void GameSettings::SetGhost(bool on) {
    WriteFlag(kGhostKey, on);
}
bool GameSettings::ShowFps() {
    return ReadFlag(kShowFpsKey, false);
}
void GameSettings::SetShowFps(bool on) {
    WriteFlag(kShowFpsKey, on);
}

std::string_view GameSettings::Name(CameraView view) {
    const auto i = static_cast<size_t>(view);
    return i < kCameraNames.size() ? kCameraNames[i] : kCameraNames[0];
}

std::optional<CameraView> GameSettings::CameraFromName(std::string_view name) {
    for (size_t i = 0; i < kCameraNames.size(); ++i)
        if (kCameraNames[i] == name) return static_cast<CameraView>(i);
    return std::nullopt;
}

std::string_view GameSettings::Name(Quality quality) {
    const auto i = static_cast<size_t>(quality);
    return i < kQualityNames.size() ? kQualityNames[i] : kQualityNames[0];
}

std::optional<Quality> GameSettings::QualityFromName(std::string_view name) {
    for (size_t i = 0; i < kQualityNames.size(); ++i)
        if (kQualityNames[i] == name) return static_cast<Quality>(i);
    return std::nullopt;
}

GameSettings::CameraView GameSettings::NextCamera(CameraView view) {
    return static_cast<CameraView>((static_cast<int>(view) + 1) % kCameraViewCount);
}

GameSettings::CameraView GameSettings::Camera() {
    return CameraFromName(Prefs::GetString(kCameraKey)).value_or(CameraView::ChaseNear);
}
void GameSettings::SetCamera(CameraView view) {
    Prefs::SetString(kCameraKey, Name(view));
}

GameSettings::Quality GameSettings::GraphicsQuality() {
    return QualityFromName(Prefs::GetString(kQualityKey)).value_or(Quality::Auto);
}
void GameSettings::SetGraphicsQuality(Quality quality) {
    Prefs::SetString(kQualityKey, Name(quality));
}

float GameSettings::Steering() {
    return ReadNumber(kSteeringKey, 1.0f, kSensitivityRange);
}
bool GameSettings::SetSteering(float sensitivity) {
    return WriteNumber(kSteeringKey, sensitivity, kSensitivityRange);
}
float GameSettings::Tilt() {
    return ReadNumber(kTiltKey, 1.0f, kSensitivityRange);
}
bool GameSettings::SetTilt(float sensitivity) {
    return WriteNumber(kTiltKey, sensitivity, kSensitivityRange);
}
float GameSettings::MusicVolume() {
    return ReadNumber(kMusicVolumeKey, 1.0f, kVolumeRange);
}
bool GameSettings::SetMusicVolume(float volume) {
    return WriteNumber(kMusicVolumeKey, volume, kVolumeRange);
}
float GameSettings::EffectsVolume() {
    return ReadNumber(kEffectsVolumeKey, 1.0f, kVolumeRange);
}
bool GameSettings::SetEffectsVolume(float volume) {
    return WriteNumber(kEffectsVolumeKey, volume, kVolumeRange);
}

}  // namespace game
