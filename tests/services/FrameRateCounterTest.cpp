/*
 * Checks how FrameRateCounter turns frames into samples and samples into its summary text. Steps
 * of fixed length drive the component made in SetUp, while Summarize is called directly with
 * prepared sample lists.
 */
#include "ServicesTestSupport.h"

#include "engine/ui/Text.h"
#include "services/util/FrameRateCounter.h"

namespace {

class FrameRateCounterTest : public ServicesTest::EngineFixture {
protected:
    FrameRateCounter* counter = nullptr;
    void SetUp() override { counter = runtime().createObject("Fps")->addComponent<FrameRateCounter>(); }
};

TEST_F(FrameRateCounterTest, SummaryOfSamples)
{
    struct Case {
        const char* name;
        std::vector<float> samples;
        const char* text;
    };
    // The text is average, minimum, low average. Here 247 * 60 + 20 + 30 + 40 = 14910, and 14910 /
    // 250 = 59.64; the low is (20 + 30) / 2 = 25.00, leaving out the third dip of 40.
    std::vector<float> many(250, 60.0f);
    many[10] = 20.0f;
    many[20] = 30.0f;
    many[30] = 40.0f;
    std::vector<float> ninetyNine(99, 60.0f);
    ninetyNine[5] = 30.0f;
    ninetyNine[6] = 31.0f;
    const Case cases[] = {
        {"none", {}, "0.00,0.00,0.00"},
        {"three", {30, 60, 45}, "45.00,30.00,30.00"},
        {"250 samples: low over the 2 smallest", many, "59.64,20.00,25.00"},
        {"99 samples: low over the smallest", ninetyNine, "59.40,30.00,30.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because Summarize sorts the vector it is given and the cases are const.
        std::vector<float> samples = c.samples;
        EXPECT_EQ(FrameRateCounter::Summarize(samples), c.text);
        EXPECT_TRUE(std::is_sorted(samples.begin(), samples.end()));
    }
}

TEST_F(FrameRateCounterTest, SamplesOneAverageEveryIntervalOfRealTime)
{
    runtime().setTimeScale(0.0f); // real time, whatever the time scale
    counter->UpdateInterval = 0.5f;
    steps(12, 0.1);
    // Intervals close at 0.6 s (6 frames) and 1.2 s (6 frames): 10 frames per second each.
    ASSERT_EQ(counter->samples().size(), 2u);
    EXPECT_NEAR(counter->samples()[0], 10.0f, 1e-3f);
    EXPECT_NEAR(counter->samples()[1], 10.0f, 1e-3f);
}

TEST_F(FrameRateCounterTest, IntervalsOfOneFramePerSecondOrLessLeaveNoSample)
{
    counter->UpdateInterval = 0.5f;
    // Every 1.5 s step closes an interval holding one frame, a rate of about 0.67, so nothing is
    // stored and the summary stays at zeros.
    steps(3, 1.5);
    EXPECT_TRUE(counter->samples().empty());
    EXPECT_EQ(counter->GetFps(), "0.00,0.00,0.00");
}

TEST_F(FrameRateCounterTest, LabelsOnItsObjectAreHiddenAndCountingGoesOn)
{
    auto* label = counter->gameObject().addComponent<Engine::Text>();
    counter->UpdateInterval = 0.5f;
    steps(12, 0.1);
    EXPECT_FALSE(label->enabled());
    EXPECT_TRUE(counter->gameObject().activeSelf());
    EXPECT_EQ(counter->samples().size(), 2u);
}

} // namespace
