/*
 * Keeps the screen size as a service of the current engine, or in one static value while there is
 * none.
 */
#include "engine/ui/screen.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {
namespace {

struct ScreenSize {
    int width = 1920;
    int height = 1080;
};

ScreenSize& Size() {
    static ScreenSize detached;  // without an engine
    return Engine::HasCurrent() ? Engine::Current().Service<ScreenSize>() : detached;
}

}  // namespace

int Screen::Width() {
    return Size().width;
}
int Screen::Height() {
    return Size().height;
}

void Screen::SetSize(int width, int height) {
    // Each side is at least 1: 0 by 720 becomes 1 by 720.
    Size() = {std::max(width, 1), std::max(height, 1)};
}

}  // namespace engine
