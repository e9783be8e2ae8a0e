#pragma once
// An Xvfb display for a window benchmark when the run has no display of its own.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace bench {

class XvfbDisplay {
  public:
    // screen is Xvfb's "WIDTHxHEIGHTxDEPTH".
    explicit XvfbDisplay(const char* screen) {
        if (std::getenv("DISPLAY")) {
            ok_ = true;
            return;
        }
        for (int n = 97; n < 150 && !ok_; ++n) {
            // Appended, not added: GCC 12 warns wrongly about a literal plus a string.
            std::string d(":");
            d += std::to_string(n);
            std::string sock("/tmp/.X11-unix/X");
            sock += std::to_string(n);
            if (std::filesystem::exists(sock)) continue;
            pid_ = fork();
            if (pid_ == 0) {
                execlp("Xvfb", "Xvfb", d.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
                       static_cast<char*>(nullptr));
                _exit(127);
            }
            for (int i = 0; i < 100 && !std::filesystem::exists(sock); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (std::filesystem::exists(sock)) {
                setenv("DISPLAY", d.c_str(), 1);
                ok_ = true;
            } else {
                Stop();
            }
        }
    }
    ~XvfbDisplay() { Stop(); }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;
    bool Ok() const { return ok_; }

  private:
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    pid_t pid_ = -1;
    bool ok_ = false;
};

}  // namespace bench
