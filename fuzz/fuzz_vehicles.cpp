// Fuzzes the vehicle catalogue loader: any bytes either load as a catalogue with sound values or
// are refused with a message that names the file.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/vehicle_catalogue.h"

namespace {

void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "unsound catalogue loaded: %s\n", what);
    // Aborting makes the fuzzer record the input as a crash.
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The explicit size keeps zero bytes inside the input, which need not end in one.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string name = "vehicles.json";
    std::string error;
    const auto catalogue = game::VehicleCatalogue::Parse(text, name, error);
    if (!catalogue) {
        // rfind from position 0 can match only at the start, so this is a prefix test.
        Require(error.rfind(name + ": ", 0) == 0, "a refusal that does not name the file");
        return 0;
    }
    for (int mode : {1, 2}) {
        for (const game::VehicleEntry& v : catalogue->Set(mode)) {
            const auto& s = v.setup;
            // Finiteness needs its own check because infinity would pass the test for being above
            // zero.
            Require(std::isfinite(s.bodySize.x) && std::isfinite(s.bodySize.y) &&
                        std::isfinite(s.bodySize.z),
                    "body size");
            Require(s.bodySize.x > 0 && s.bodySize.y > 0 && s.bodySize.z > 0, "body size");
            Require(std::isfinite(s.mass) && s.mass > 0, "mass");
            Require(std::isfinite(s.topSpeedKmh) && s.topSpeedKmh > 0, "top speed");
            // Grip and brake force need only be finite; zero is accepted.
            Require(std::isfinite(s.tireGrip) && std::isfinite(s.brakeForce), "grip and brakes");
            // Zero is valid for both counts, and the message "price" also stands for a negative
            // videos value.
            Require(v.price >= 0 && v.videos >= 0, "price");
        }
    }
    return 0;
}
