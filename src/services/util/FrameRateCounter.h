#pragma once
// The battle canvas's frame-rate sampler: one average frame rate per
// interval of real time (UpdateInterval seconds, independent of the time
// scale); GetFps() summarises the samples as "average,minimum,low" with two
// decimals each, low being the mean of the lowest 1% (at least one sample).
// Labels on its own object are hidden when it first updates. Main thread only.

#include "engine/Component.h"

#include <string>
#include <vector>

class FrameRateCounter : public Engine::Component {
public:
    float UpdateInterval = 5.0f; // seconds of real time per sample

    // Sorts the samples in place (they stay sorted).
    [[nodiscard]] std::string GetFps() { return Summarize(m_samplesFps); }
    // The summary text of `samples`, which it sorts.
    [[nodiscard]] static std::string Summarize(std::vector<float>& samples);
    [[nodiscard]] const std::vector<float>& samples() const noexcept { return m_samplesFps; }

protected:
    void update() override;

private:
    void hideLabels();

    double m_LastInterval = 0.0; // real time since start when the current interval began
    int m_Frames = 0;
    std::vector<float> m_samplesFps;
    bool m_labelsHidden = false;
};
