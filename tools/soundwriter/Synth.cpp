/*
 * Makes sounds as vectors of float samples and turns them into 16-bit ones. Tone and Noise create
 * a signal, Envelope, Tremolo and the filters reshape it in place, and MixInto layers one signal
 * onto another. Mixing does not limit the sum, so it may run past -1 to 1 until Normalise rescales
 * it or ToPcm16 clips it. Phase, noise state and filter history start afresh in each call, so
 * calls do not influence one another.
 */
#include "soundwriter/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundwriter
{

namespace
{
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kEndFadeSeconds = 0.005;
constexpr size_t kSweepStepFrames = 16;

// A second-order section of the audio cookbook.
class SynthBiquad
{
public:
    // Replaces the coefficients but leaves the history alone, so a running filter can move its
    // corner without starting again from silence. The corner is held between 1 Hz and 0.49 of the
    // rate, short of the half where sin(w), and with it alpha, would reach zero. q must not be 0.
    void Set(Filter kind, double hz, double q, int rate)
    {
        const double w = kTwoPi * std::clamp(hz, 1.0, rate * 0.49) / rate;
        const double alpha = std::sin(w) / (2.0 * q), cosW = std::cos(w);
        switch (kind)
        {
        case Filter::LowPass:
            m_b0 = m_b2 = (1.0 - cosW) / 2.0;
            m_b1 = 1.0 - cosW;
            break;
        case Filter::HighPass:
            m_b0 = m_b2 = (1.0 + cosW) / 2.0;
            m_b1 = -(1.0 + cosW);
            break;
        case Filter::BandPass:
            // This form passes the centre frequency at gain 1 whatever q is.
            m_b0 = alpha;
            m_b1 = 0.0;
            m_b2 = -alpha;
            break;
        }
        const double a0 = 1.0 + alpha;
        m_b0 /= a0;
        m_b1 /= a0;
        m_b2 /= a0;
        m_a1 = -2.0 * cosW / a0;
        m_a2 = (1.0 - alpha) / a0;
    }
    double Process(double x)
    {
        const double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
        m_x2 = m_x1;
        m_x1 = x;
        m_y2 = m_y1;
        m_y1 = y;
        return y;
    }

private:
    double m_b0 = 0, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

// The step a saw or square takes at a wrap, smoothed over one sample on each side (polyBLEP), so
// that the edges do not fold back as audible aliases.
double SynthEdgeCorrection(double phase, double step)
{
    if (phase < step)
    {
        // Runs from -1 at the wrap to 0 one step after it; the branch below runs from 0 to 1 just
        // before it. A saw at phase 0 thus gives -1 - (-1) = 0, the middle of its jump.
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step)
    {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double SynthWaveSample(Wave wave, double phase, double step)
{
    switch (wave)
    {
    case Wave::Sine:
        return std::sin(kTwoPi * phase);
    case Wave::Saw:
        return 2.0 * phase - 1.0 - SynthEdgeCorrection(phase, step);
    case Wave::Square:
    {
        double value = phase < 0.5 ? 1.0 : -1.0;
        value += SynthEdgeCorrection(phase, step);
        // The square also falls at phase 0.5, so the correction is taken again half a period on,
        // with the opposite sign.
        value -= SynthEdgeCorrection(phase < 0.5 ? phase + 0.5 : phase - 0.5, step);
        return value;
    }
    case Wave::Triangle:
        return 1.0 - 4.0 * std::abs(phase - 0.5);
    }
    return 0.0;
}
} // namespace

size_t Frames(double seconds, int rate)
{
    // A negative time would not fit the unsigned count, so it gives 0. 0.005 s at 22050 Hz is
    // 110.25, rounded to 110.
    return seconds > 0.0 ? static_cast<size_t>(std::lround(seconds * rate)) : 0;
}

Signal Tone(double seconds, double fromHz, double toHz, Wave wave, int rate)
{
    const size_t count = Frames(seconds, rate);
    // The growth is spread over count - 1 steps, so the last frame is at toHz. A single frame, or
    // a pitch of 0 or less, gets no glide.
    Signal out(count);
    // The step grows by the same factor every frame: an exponential glide without a power per frame.
    const double growth =
        count > 1 && fromHz > 0.0 && toHz > 0.0 ? std::pow(toHz / fromHz, 1.0 / static_cast<double>(count - 1)) : 1.0;
    double step = fromHz / rate, phase = 0.0;
    for (size_t i = 0; i < count; ++i)
    {
        // Half a cycle per frame is the highest pitch the rate can hold. The limit applies to this
        // copy; step itself goes on gliding.
        const double clamped = std::min(step, 0.5);
        out[i] = static_cast<float>(SynthWaveSample(wave, phase, clamped));
        phase += clamped;
        if (phase >= 1.0) phase -= std::floor(phase);
        step *= growth;
    }
    return out;
}

Signal Noise(double seconds, uint32_t seed, int rate)
{
    Signal out(Frames(seconds, rate));
    // Xorshift cannot leave a state of 0 and would give a constant signal, so seed 0 is replaced.
    uint32_t state = seed ? seed : 0x9E3779B9u;
    for (float& sample : out)
    {
        // xorshift32: small, and the same everywhere.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        sample = static_cast<float>(state / 2147483648.0 - 1.0);
    }
    return out;
}

void Envelope(Signal& signal, double attack, double decay, int rate)
{
    const size_t attackFrames = Frames(attack, rate);
    const size_t fadeFrames = std::min(Frames(kEndFadeSeconds, rate), signal.size());
    const double fall = decay > 0.0 ? std::exp(-1.0 / (decay * rate)) : 1.0;
    // The gain stays 1 through the attack, so the decay starts from full level once the attack
    // ends.
    double gain = 1.0;
    for (size_t i = 0; i < signal.size(); ++i)
    {
        double shaped = gain;
        if (i < attackFrames)
            shaped = static_cast<double>(i) / static_cast<double>(attackFrames);
        else
            gain *= fall;
        const size_t left = signal.size() - i;
        // The last frame has left = 1 and so a factor of 0. With 110 fade frames the first of them
        // gets 109/110.
        if (left <= fadeFrames) shaped *= static_cast<double>(left - 1) / static_cast<double>(fadeFrames);
        signal[i] = static_cast<float>(signal[i] * shaped);
    }
}

void Tremolo(Signal& signal, double hz, double depth, int rate)
{
    // A sine by rotation: two multiplications a frame instead of a sine.
    const double w = kTwoPi * hz / rate, c = std::cos(w), sn = std::sin(w);
    double x = 1.0, y = 0.0;
    for (float& sample : signal)
    {
        sample = static_cast<float>(sample * (1.0 + depth * y));
        const double nx = x * c - y * sn;
        y = x * sn + y * c;
        x = nx;
    }
}

void ApplyFilter(Signal& signal, Filter kind, double hz, double q, int rate)
{
    ApplySweptFilter(signal, kind, hz, hz, q, rate);
}

void ApplySweptFilter(Signal& signal, Filter kind, double fromHz, double toHz, double q, int rate)
{
    SynthBiquad filter;
    filter.Set(kind, fromHz, q, rate);
    const double ratio = toHz / fromHz;
    const bool sweeps = fromHz != toHz;
    for (size_t i = 0; i < signal.size(); ++i)
    {
        // The corner moves in small steps: recomputing it every frame would cost more than it adds.
        if (sweeps && i % kSweepStepFrames == 0)
        {
            const double t = signal.size() > 1 ? static_cast<double>(i) / static_cast<double>(signal.size() - 1) : 0.0;
            // Set keeps the filter's history, so the sweep runs on smoothly. From 200 to 800 Hz
            // the corner is at 400 halfway through.
            filter.Set(kind, fromHz * std::pow(ratio, t), q, rate);
        }
        signal[i] = static_cast<float>(filter.Process(signal[i]));
    }
}

void MixInto(Signal& into, const Signal& source, double gain, size_t at)
{
    if (into.size() < at + source.size()) into.resize(at + source.size(), 0.0f);
    for (size_t i = 0; i < source.size(); ++i) into[at + i] += static_cast<float>(source[i] * gain);
}

void Normalise(Signal& signal, double peak)
{
    float largest = 0.0f;
    for (float sample : signal) largest = std::max(largest, std::abs(sample));
    // A silent signal stays as it is; scaling it would divide by zero.
    if (largest <= 0.0f) return;
    const double scale = peak / largest;
    for (float& sample : signal) sample = static_cast<float>(sample * scale);
}

void MakeSeamlessLoop(Signal& signal, size_t fade)
{
    // Head and tail must not overlap, so a signal shorter than two fades is left unchanged.
    if (fade == 0 || signal.size() < 2 * fade) return;
    const size_t tail = signal.size() - fade;
    for (size_t i = 0; i < fade; ++i)
    {
        // Equal-power crossfade: the head rises while the tail that led into it falls.
        const double t = (static_cast<double>(i) + 0.5) / static_cast<double>(fade);
        const double rise = std::sin(t * std::numbers::pi / 2.0), fall = std::cos(t * std::numbers::pi / 2.0);
        signal[i] = static_cast<float>(signal[i] * rise + signal[tail + i] * fall);
    }
    // Of 1000 frames with a fade of 100, 900 remain. Frame 0 is now nearly the old frame 900,
    // which followed frame 899, the new end.
    signal.resize(tail);
}

int16_t ToPcm16(float sample)
{
    // Clamping before the cast makes 1.2 give 32767 instead of overflowing. -1 gives -32767, so
    // the scale is the same on both sides.
    return static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

std::vector<int16_t> ToPcm16(const Signal& signal)
{
    std::vector<int16_t> out(signal.size());
    std::transform(signal.begin(), signal.end(), out.begin(), [](float s) { return ToPcm16(s); });
    return out;
}

} // namespace soundwriter
