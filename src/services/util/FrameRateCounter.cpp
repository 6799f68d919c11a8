#include "services/util/FrameRateCounter.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <charconv>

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
    if (now > m_LastInterval + UpdateInterval) {
        const float fps = static_cast<float>(m_Frames / (now - m_LastInterval));
        if (fps > 1.0f)
            m_samplesFps.push_back(fps);
        m_Frames = 0;
        m_LastInterval = now;
    }
}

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
        const std::size_t k = std::max<std::size_t>(n / 100, 1);
        float lowSum = 0.0f;
        for (std::size_t i = 0; i < k; ++i)
            lowSum += samples[i];
        low = lowSum / static_cast<float>(k);
        min = samples.front();
    }
    // to_chars writes '.' whatever the process locale: the text is a field of
    // the comma-separated result line.
    std::string text;
    char buffer[64];
    for (const float value : {avg, min, low}) {
        if (!text.empty())
            text += ',';
        const auto [end, ec] =
            std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, 2);
        text.append(buffer, ec == std::errc() ? end : buffer);
    }
    return text;
}
