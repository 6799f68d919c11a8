#pragma once
// For the platform tests that need a display: whether one is there, and a
// hidden window whose GL context they draw with. Without a display they
// skip with the reason, but when CLIENT_REQUIRE_DISPLAY is set (ctest's run
// under xvfb-run) a missing display or GL context fails them instead.

#include "platform/SdlWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace PlatformTest {

inline bool displayRequired() { return std::getenv("CLIENT_REQUIRE_DISPLAY") != nullptr; }

inline bool displayPresent()
{
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") ||
        (std::getenv("SDL_VIDEODRIVER") && std::string(std::getenv("SDL_VIDEODRIVER")) == "offscreen");
}

} // namespace PlatformTest

// Opens `window` (a unique_ptr<SdlWindow>) with `config`, or skips (fails when a display is required).
#define PLATFORM_OPEN_WINDOW_OR_SKIP(window, config)                                                                   \
    do {                                                                                                               \
        if (!PlatformTest::displayPresent()) {                                                                         \
            if (PlatformTest::displayRequired())                                                                       \
                FAIL() << "CLIENT_REQUIRE_DISPLAY is set but there is no display";                                     \
            GTEST_SKIP() << "no display (DISPLAY and WAYLAND_DISPLAY unset): run under xvfb-run";                      \
        }                                                                                                              \
        window = Platform::SdlWindow::open(config);                                                                    \
        if (!window) {                                                                                                 \
            if (PlatformTest::displayRequired())                                                                       \
                FAIL() << "no window with an OpenGL 3.3 core context";                                                 \
            GTEST_SKIP() << "a display, but no window with an OpenGL 3.3 core context";                                \
        }                                                                                                              \
    } while (false)
