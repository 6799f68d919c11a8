/*
 * Counts frames, turns each elapsed interval into one frame rate sample and condenses samples into
 * a line of text. It measures by real time since startup, and its labels are hidden on the first
 * update.
 */
#include "services/FrameRateCounter.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstdio>

void FrameRateCounter::hideLabels()
{
    // The labels sit on the counter's own object: deactivating that object
    // would stop the counter too, so only the labels are switched off.
    for (Engine::Text* label : gameObject().getComponents<Engine::Text>())
        label->setEnabled(false);
}

void FrameRateCounter::update()
{
    if (!m_labelsHidden) {
        m_labelsHidden = true;
        hideLabels();
    }
    ++m_Frames;
    const double now = gameObject().runtime().time().realtimeSinceStartup;
    // The rate uses the time really elapsed, not the nominal interval: 30 frames in 0.5 s give 60.
    // Samples of 1 or less are dropped, but the count and start time restart either way.
    if (now > m_LastInterval + UpdateInterval) {
        const float fps = static_cast<float>(m_Frames / (now - m_LastInterval));
        if (fps > 1.0f)
            m_samplesFps.push_back(fps);
        m_Frames = 0;
        m_LastInterval = now;
    }
}

// Returns average, minimum and the mean of the slowest hundredth, in that order. The caller's
// vector is left sorted ascending; an empty one gives "0.00,0.00,0.00".
std::string FrameRateCounter::Summarize(std::vector<float>& samples)
{
    float avg = 0.0f, min = 0.0f, low = 0.0f;
    const std::size_t n = samples.size();
    if (n > 0) {
        float sum = 0.0f;
        for (float s : samples)
            sum += s;
        avg = sum / static_cast<float>(n);
        std::sort(samples.begin(), samples.end());
        // At least one sample is used: 250 samples average the lowest 2, and 40 use just the
        // lowest.
        const std::size_t k = std::max<std::size_t>(n / 100, 1);
        float lowSum = 0.0f;
        for (std::size_t i = 0; i < k; ++i)
            lowSum += samples[i];
        low = lowSum / static_cast<float>(k);
        min = samples.front();
    }
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.2f,%.2f,%.2f", static_cast<double>(avg), static_cast<double>(min),
                  static_cast<double>(low));
    return buffer;
}
