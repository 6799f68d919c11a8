/*
 * Checks that takeDisplayFlags removes the display flags from an argument list and returns the
 * mode they select, and that opening a front end in headless mode gives null.
 */
#include "platform/Frontend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DisplayFlags, AreTakenOutAndTheLastWins)
{
    using M = Platform::DisplayMode;
    struct Case {
        const char* name;
        std::vector<std::string> args;
        M mode;
        std::vector<std::string> rest;
    };
    // Flags must match whole: "--windowed" merely starts with a flag and "-headless" lacks a dash,
    // so both stay and the mode remains Auto.
    const Case cases[] = {
        {"none", {"client", "battle"}, M::Auto, {"client", "battle"}},
        {"window", {"client", "--window", "battle"}, M::Window, {"client", "battle"}},
        {"headless", {"client", "battle", "--headless"}, M::Headless, {"client", "battle"}},
        {"last wins", {"client", "--headless", "--window"}, M::Window, {"client"}},
        {"look-alikes stay", {"client", "--windowed", "-headless"}, M::Auto, {"client", "--windowed", "-headless"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A mutable copy, since the call edits the list in place and the cases are const; the
        // second check reads what it left.
        std::vector<std::string> args = c.args;
        EXPECT_EQ(Platform::takeDisplayFlags(args), c.mode);
        EXPECT_EQ(args, c.rest);
    }
}

TEST(DisplayFlags, HeadlessNeverOpensAWindow)
{
    EXPECT_EQ(Platform::Frontend::open(Platform::DisplayMode::Headless, {}), nullptr);
}

} // namespace
