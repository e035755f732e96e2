#pragma once
// The small synthesiser behind the sample content's sounds and music: oscillators, seeded noise,
// envelopes, filters and mixing on mono float signals, and the 16-bit samples that files hold.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundwriter
{

using Signal = std::vector<float>;

enum class Wave
{
    Sine,
    Saw,
    Square,
    Triangle,
};

// Frames in `seconds` at `rate`.
size_t Frames(double seconds, int rate);

// A tone whose pitch glides exponentially from `fromHz` to `toHz`, band-limited by summing
// harmonics below the Nyquist frequency.
Signal Tone(double seconds, double fromHz, double toHz, Wave wave, int rate);
// White noise from a seed: the same seed gives the same samples on every machine.
Signal Noise(double seconds, uint32_t seed, int rate);

// Shapes: linear rise over `attack` seconds, then an exponential fall with the time constant
// `decay` seconds (0: no fall), cut to silence over the last 5 ms.
void Envelope(Signal& signal, double attack, double decay, int rate);
// Amplitude wobble: 1 + depth x sin(2 pi hz t).
void Tremolo(Signal& signal, double hz, double depth, int rate);

// Second-order filters (audio cookbook biquads) run over the whole signal.
enum class Filter
{
    LowPass,
    HighPass,
    BandPass,
};
void ApplyFilter(Signal& signal, Filter kind, double hz, double q, int rate);
// The same with its corner gliding exponentially from `fromHz` to `toHz` over the signal.
void ApplySweptFilter(Signal& signal, Filter kind, double fromHz, double toHz, double q, int rate);

// Adds `source` x `gain` into `into` from frame `at`, growing `into` as needed.
void MixInto(Signal& into, const Signal& source, double gain, size_t at = 0);
// Scales the signal so that its largest magnitude is `peak`.
void Normalise(Signal& signal, double peak);
// Folds the last `fade` frames over the first ones and drops them, so that the signal repeats
// without a click where its end meets its start.
void MakeSeamlessLoop(Signal& signal, size_t fade);

// Rounded and clamped to 16 bits.
int16_t ToPcm16(float sample);
std::vector<int16_t> ToPcm16(const Signal& signal);

} // namespace soundwriter
