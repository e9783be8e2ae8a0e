// The cost of one engine frame with many components that update every frame.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"

namespace {

class Spinner : public engine::Component {
  public:
    void Update() override {
        angle += engine::Time::DeltaTime() * 90.f;
        if (angle > 360.f) angle -= 360.f;
    }
    float angle = 0;
};

void BM_FrameWithUpdatingComponents(benchmark::State& state) {
    engine::Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::Object::Create("spinner" + std::to_string(i)).AddComponent<Spinner>();
    }
    engine.Frame(1.0 / 60);  // runs the starts
    for (auto _ : state) {
        engine.Frame(1.0 / 60);
    }
    state.counters["components"] = count;
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
