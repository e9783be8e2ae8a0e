#pragma once

#include <cstdio>

#ifdef __unix__
#include <fcntl.h>
#include <unistd.h>
#endif

namespace engine {

// While it lives, what libraries print on the standard error goes nowhere: probing for a sound
// card or a display that is not there makes them print pages; the game says it in one line.
class QuietStderr {
  public:
    QuietStderr() {
#ifdef __unix__
        std::fflush(stderr);
        saved_ = dup(2);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 2);
            close(null);
        }
#endif
    }
    ~QuietStderr() {
#ifdef __unix__
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, 2);
            close(saved_);
        }
#endif
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace engine
