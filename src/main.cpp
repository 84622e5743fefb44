// Vintra: the command line, the choice of platform, the run.
#include <iostream>

#include "platform/headless/headless.h"
#include "run/registration.h"
#ifdef VINTRA_HAVE_SDL
#include "platform/sdl2/window.h"
#endif

int main(int argc, char** argv) {
    vintra::headless::Options options;
    std::string error;
    // A rejected command line ends with status 2, the same status a build without a window gives.
    if (!vintra::headless::parse_options(argc, argv, options, error)) {
        std::cerr << "vintra: " << error << " (see vintra --help)\n";
        return 2;
    }
    // Tested before headless, so --headless --help prints the usage and ends with 0 even though no
    // frame count was given.
    if (options.help) {
        std::cout << vintra::headless::usage();
        return 0;
    }
    if (options.headless) return vintra::headless::run_headless(options, vintra::register_game);
#ifdef VINTRA_HAVE_SDL
    return vintra::sdl2::run_window(vintra::register_game);
#else
    std::cerr << "vintra: this build has no window; run it with --headless --frames N\n";
    return 2;
#endif
}
