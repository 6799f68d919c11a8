/*
 * Checks that a broken invariant ends the process with its place, condition and message, that a
 * holding one evaluates its condition once, and that validation does so only when switched on.
 */
#include "lockstep/Assert.h"

#include <gtest/gtest.h>

namespace {

int g_evaluations = 0;

bool Counted(bool value)
{
    ++g_evaluations;
    return value;
}

TEST(AssertDeathTest, ABrokenInvariantStopsWithPlaceConditionAndMessage)
{
    EXPECT_DEATH(CLIENT_ASSERT(1 + 1 == 3, "sums hold"),
                 "AssertTest.cpp:[0-9]+: invariant broken: 1 \\+ 1 == 3 \\(sums hold\\)");
}

TEST(Assert, AHoldingInvariantEvaluatesItsConditionOnce)
{
    g_evaluations = 0;
    // A second evaluation would repeat the condition's side effects.
    CLIENT_ASSERT(Counted(true), "counted");
    EXPECT_EQ(g_evaluations, 1);
}

TEST(Assert, ValidationRunsOnlyWhenSwitchedOn)
{
    g_evaluations = 0;
    CLIENT_VALIDATE(Counted(true), "counted");
    EXPECT_EQ(g_evaluations, CLIENT_VALIDATION ? 1 : 0);
}

} // namespace
