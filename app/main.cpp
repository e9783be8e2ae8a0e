/*
 * Registers the subsystems before parsing, because ParseOptions accepts only extra options already
 * registered; a refused command line exits with 2, help with 0.
 */
#include <cstdio>

#include "app/options.h"
#include "app/run_game.h"
#include "app/scenario.h"

int main(int argc, char** argv) {
    app::RegisterSubsystems();
    std::string error;
    const auto options = app::ParseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "trailpark: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s", app::HelpText().c_str());
        return 0;
    }
    return app::RunGame(*options);
}
