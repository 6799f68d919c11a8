/*
 * Turns a text of sound recipes into normalised 16-bit samples and packs those as WAV bytes.
 * SoundsFromText walks the lines from ReadLines, checks the values, fills a Voice and hands it to
 * the function of its shape; Finish then fades, scales and rounds the wave. Five of the shapes go
 * through Render, which runs the phase along the pitch sweep, while Whoosh and Shout keep loops of
 * their own. Waves stay in doubles until Finish, so a shape's own loudness does not matter.
 * EncodeWav works separately, from a finished Sound.
 */
#include "KitSounds.h"

#include "KitText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <set>

namespace Kit {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kPeak = 0.7;    // of full scale
constexpr int kEdgeSamples = 64; // fade in and out, about 3 ms

// A repeatable white noise in -1..1, seeded by the sound's name.
class Noise {
public:
    // Mixes the name in byte by byte, so the order of its letters counts and the same name gives
    // the same noise on every run.
    explicit Noise(const std::string& seed)
    {
        for (const char c : seed)
            m_state = (m_state ^ static_cast<std::uint8_t>(c)) * 16777619u;
        // The shifts and xors in next() turn zero into zero, so a zero state would stay stuck
        // there and give a constant -1.
        if (m_state == 0)
            m_state = 1;
    }
    double next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        // The state runs from 1 to 4294967295; dividing by half of that gives just above 0 up to
        // 2, and taking 1 off centres it on zero.
        return static_cast<double>(m_state) / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t m_state = 2166136261u;
};

struct Voice {
    double from = 0; // Hz
    double to = 0;   // Hz
    double seconds = 0;
    // Length in samples; seconds holds the same length for envelopes that are set in real time.
    std::size_t count = 0;
};

// Pitch at fraction u of the sound: an even sweep in octaves.
double PitchAt(const Voice& v, double u) { return v.from * std::pow(v.to / v.from, u); }

// Calls `sample(u, phase)` for every sample, the phase (in turns, not wrapped,
// so that partials at any ratio of it stay smooth) following the sweep.
std::vector<double> Render(const Voice& v, const std::function<double(double u, double phase)>& sample)
{
    std::vector<double> out(v.count);
    double phase = 0;
    for (std::size_t i = 0; i < v.count; ++i) {
        // Runs from 0 to one step short of 1, so the end pitch is approached but not quite
        // reached.
        const double u = static_cast<double>(i) / static_cast<double>(v.count);
        out[i] = sample(u, phase);
        // Summing the turns sample by sample keeps the wave continuous while the pitch moves; time
        // multiplied by the current pitch would not. The step follows the call, so a sound starts
        // at phase 0.
        phase += PitchAt(v, u) / kSoundRate;
    }
    return out;
}

double Sine(double turns) { return std::sin(2 * kPi * turns); }
// Rises from -1 to 1 once a turn and crosses zero at whole turns: 0.25 gives 0.5, 0.5 jumps to -1
// and 0.75 gives -0.5.
double Saw(double turns) { return 2 * (turns - std::floor(turns + 0.5)); }

std::vector<double> Chirp(const Voice& v)
{
    return Render(v, [](double u, double p) {
        const double swell = 0.25 + 0.75 * u;
        // Full level until the last 12% of the length, then a straight fall: at u = 0.94 it is
        // 0.5.
        const double tail = std::min(1.0, (1 - u) / 0.12);
        return swell * tail * (Sine(p) + 0.3 * Sine(2 * p));
    });
}

std::vector<double> Thud(const Voice& v, Noise& noise)
{
    // About 265 samples. The knock dies away in real time, 12 ms to fall to 1/e, while the body's
    // decay stretches with the length of the sound.
    const double knock = 0.012 * kSoundRate; // samples
    std::size_t i = 0;
    return Render(v, [&](double u, double p) {
        const double body = std::exp(-7 * u) * Sine(p);
        // Counting with i++ relies on Render calling once per sample and in order; the noise is
        // drawn in that order too.
        const double hit = std::exp(-static_cast<double>(i++) / knock) * noise.next();
        return body + 0.5 * hit;
    });
}

std::vector<double> Ding(const Voice& v)
{
    // 88 samples at 22,050 Hz, a rise short enough to sound struck but without a jump at the
    // start.
    const std::size_t attack = static_cast<std::size_t>(0.004 * kSoundRate);
    std::size_t i = 0;
    return Render(v, [&](double u, double p) {
        const double rise = std::min(1.0, static_cast<double>(i++) / static_cast<double>(attack));
        // The ratios 2.76 and 5.4 are not whole, so the phase must arrive unwrapped: dropping a
        // whole turn would make these partials jump. The higher a partial, the faster it fades.
        return rise *
            (std::exp(-4 * u) * Sine(p) + 0.5 * std::exp(-6 * u) * Sine(2.76 * p) +
             0.25 * std::exp(-9 * u) * Sine(5.4 * p));
    });
}

std::vector<double> Whoosh(const Voice& v, Noise& noise)
{
    // Two one-pole low-passes in a row over white noise, the cut-off sweeping.
    double a = 0;
    double b = 0;
    std::vector<double> out(v.count);
    for (std::size_t i = 0; i < v.count; ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(v.count);
        // The share of the gap to the input that a filter closes per sample. It stays between 0
        // and 1, which keeps the filter stable: a cut-off of 1000 Hz gives about 0.25, 8000 Hz
        // about 0.90.
        const double k = 1 - std::exp(-2 * kPi * PitchAt(v, u) / kSoundRate);
        a += k * (noise.next() - a);
        b += k * (a - b);
        const double hump = std::sin(kPi * u);
        out[i] = hump * hump * b;
    }
    return out;
}

std::vector<double> Zap(const Voice& v, Noise& noise)
{
    const std::size_t attack = static_cast<std::size_t>(0.006 * kSoundRate);
    std::size_t i = 0;
    return Render(v, [&](double u, double p) {
        const double rise = std::min(1.0, static_cast<double>(i++) / static_cast<double>(attack));
        // Drawn once and used twice, so the roughness of the saw and the noise beside it move
        // together. The saw's level swings between 0.2 and 1.
        const double crackle = noise.next();
        return rise * std::exp(-3 * u) * (0.7 * Saw(p) * (0.6 + 0.4 * crackle) + 0.3 * crackle);
    });
}

std::vector<double> Buzz(const Voice& v)
{
    return Render(v, [](double u, double p) {
        // Two pulses: 0 to 0.42 and 0.5 to 0.92 of the length.
        const double local = u < 0.46 ? u / 0.42 : (u - 0.5) / 0.42;
        // Between the pulses local is above 1 (u from 0.42) or below 0 (u from 0.46 to 0.5), and
        // both close the gate. Each pulse ramps over 8% of its length at either end, so at local =
        // 0.04 the gate is 0.5.
        const double gate = local >= 0 && local < 1 ? std::min(1.0, std::min(local, 1 - local) / 0.08) : 0.0;
        return gate * std::tanh(3 * Sine(p));
    });
}

std::vector<double> Shout(const Voice& v)
{
    // Harmonics of a saw weighted by two formants (an open "ah"), with vibrato.
    constexpr std::array<std::array<double, 2>, 2> formants = {{{750, 130}, {1200, 180}}};
    std::vector<double> out(v.count);
    double phase = 0;
    for (std::size_t i = 0; i < v.count; ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(v.count);
        const double t = static_cast<double>(i) / kSoundRate;
        // The vibrato swings six times a second, by 3% either way.
        const double pitch = PitchAt(v, u) * (1 + 0.03 * Sine(6 * t));
        double s = 0;
        // Stopping below 5000 Hz keeps the harmonics well under half the sample rate, where they
        // would fold back as false tones. A steady 200 Hz gets 24 of them.
        for (int h = 1; h * pitch < 5000; ++h) {
            double weight = 0.15;
            for (const auto& [centre, width] : formants) {
                const double d = (h * pitch - centre) / width;
                weight += std::exp(-d * d);
            }
            s += weight / h * Sine(h * phase);
        }
        // Both ramps are in seconds: 30 ms up, and 80 ms down measured by the time left.
        const double envelope = std::min(1.0, t / 0.03) * std::min(1.0, (1 - u) * v.seconds / 0.08);
        out[i] = envelope * s;
        phase += pitch / kSoundRate;
        // Wrapping is harmless here because h is whole, so a dropped turn shifts each harmonic by
        // whole turns.
        phase -= std::floor(phase);
    }
    return out;
}

std::vector<std::int16_t> Finish(std::vector<double> wave)
{
    const std::size_t n = wave.size();
    // Half the length at most, so the two fades never overlap; an empty wave gets none.
    const std::size_t edge = std::min<std::size_t>(kEdgeSamples, n / 2);
    for (std::size_t i = 0; i < edge; ++i) {
        const double g = static_cast<double>(i) / static_cast<double>(edge);
        wave[i] *= g;
        wave[n - 1 - i] *= g;
    }
    double peak = 0;
    for (const double s : wave)
        peak = std::max(peak, std::abs(s));
    // Measured after the fades, so they cannot lower the final peak, which lands at 22937. A
    // silent wave gets gain 0 instead of a division by zero.
    const double gain = peak > 0 ? kPeak * 32767 / peak : 0;
    std::vector<std::int16_t> out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(wave[i] * gain, -32767.0, 32767.0)));
    return out;
}

void CheckFolder(const Line& line, const std::string& folder)
{
    // The test for an empty name must come first, as front() and back() need a character.
    bool plain = !folder.empty() && folder.front() != '/' && folder.back() != '/' &&
        folder.find('\\') == std::string::npos && folder.find("//") == std::string::npos;
    // Checks the parts between slashes one by one, so "a/../b" fails at its second part. After the
    // last part start is size + 1, which ends the loop.
    for (std::size_t start = 0; plain && start <= folder.size();) {
        const std::size_t end = std::min(folder.find('/', start), folder.size());
        const std::string part = folder.substr(start, end - start);
        plain = part != "." && part != "..";
        start = end + 1;
    }
    if (!plain)
        Fail(line, "\"" + folder + "\" is no folder below the bundles");
}

} // namespace

SoundSet SoundsFromText(const std::string& text, const std::string& file)
{
    SoundSet set;
    std::set<std::string> names;
    bool first = true;
    for (const Line& line : ReadLines(text, file)) {
        if (line.depth != 0)
            Fail(line, "a sound line is not indented");
        // ReadLines gives every line at least one word, so words[0] exists.
        if (line.words[0] == "into") {
            if (!first)
                Fail(line, "\"into\" belongs on the first line");
            if (line.words.size() < 2)
                Fail(line, "\"into\" names at least one folder");
            for (std::size_t i = 1; i < line.words.size(); ++i) {
                CheckFolder(line, line.words[i]);
                set.folders.push_back(line.words[i]);
            }
            first = false;
            continue;
        }
        first = false;
        if (line.words[0] != "sound" || line.words.size() < 5 || line.words.size() > 6)
            Fail(line, "expected \"sound <name> <shape> <ms> <Hz> [<end Hz>]\"");
        Sound sound;
        sound.name = line.words[1];
        // A quoted "" arrives as an empty word, hence the first test. Barring dots and slashes
        // keeps the name a bare stem.
        if (sound.name.empty() || sound.name.find_first_of("/\\. ") != std::string::npos)
            Fail(line, "\"" + sound.name + "\" is no plain file name");
        if (!names.insert(sound.name).second)
            Fail(line, "a second sound \"" + sound.name + "\"");
        const int ms = WholeNumber(line, line.words[3]);
        if (ms < 20 || ms > 2000)
            Fail(line, "a sound is 20 to 2000 ms long");
        Voice v;
        v.from = Number(line, line.words[4]);
        v.to = line.words.size() == 6 ? Number(line, line.words[5]) : v.from;
        // The lower bound also keeps PitchAt away from a division by zero.
        if (!(v.from >= 20 && v.from <= 8000 && v.to >= 20 && v.to <= 8000))
            Fail(line, "a pitch is 20 to 8000 Hz");
        v.seconds = ms / 1000.0;
        // Multiplies before dividing, so only the result is cut: 380 ms gives 8379 samples, and
        // the shortest 20 ms gives 441.
        v.count = static_cast<std::size_t>(ms) * kSoundRate / 1000;
        // A fresh generator per sound: adding or moving other lines leaves this sound's bytes
        // unchanged.
        Noise noise(sound.name);
        const std::string& shape = line.words[2];
        std::vector<double> wave;
        if (shape == "chirp")
            wave = Chirp(v);
        else if (shape == "thud")
            wave = Thud(v, noise);
        else if (shape == "ding")
            wave = Ding(v);
        else if (shape == "whoosh")
            wave = Whoosh(v, noise);
        else if (shape == "zap")
            wave = Zap(v, noise);
        else if (shape == "buzz")
            wave = Buzz(v);
        else if (shape == "voice")
            wave = Shout(v);
        else
            Fail(line, "\"" + shape + "\" is no shape (chirp, thud, ding, whoosh, zap, buzz, voice)");
        sound.samples = Finish(std::move(wave));
        set.sounds.push_back(std::move(sound));
    }
    return set;
}

std::string EncodeWav(const Sound& sound)
{
    std::string bytes;
    const auto put = [&bytes](std::uint32_t value, int size) {
        // Lowest byte first, as WAV wants, whatever the byte order of the machine.
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    const auto data = static_cast<std::uint32_t>(sound.samples.size() * 2);
    bytes += "RIFF";
    // Counts all that follows this field: 4 bytes of "WAVE", 24 of the format chunk, 8 of the data
    // header and the samples.
    put(36 + data, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(kSoundRate, 4);
    // Bytes per second, followed by bytes per sample frame and bits per sample; these must change
    // together with the format.
    put(kSoundRate * 2, 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(data, 4);
    for (const std::int16_t s : sound.samples)
        put(static_cast<std::uint16_t>(s), 2);
    return bytes;
}

} // namespace Kit
