// The effect sounds of the sample content, each made from a few tones and filtered noises.
#include "soundwriter/SampleSounds.h"

#include "soundwriter/Synth.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace soundwriter
{

namespace
{
constexpr int kSfxRate = SAMPLE_SOUND_RATE;

// A tone shaped by an envelope.
Signal SfxBlip(double seconds, double fromHz, double toHz, Wave wave, double attack, double decay)
{
    Signal tone = Tone(seconds, fromHz, toHz, wave, kSfxRate);
    Envelope(tone, attack, decay, kSfxRate);
    return tone;
}

// Filtered noise shaped by an envelope; the corner glides from `fromHz` to `toHz`.
Signal SfxNoise(double seconds, uint32_t seed, Filter kind, double fromHz, double toHz, double q, double attack,
                double decay)
{
    Signal noise = Noise(seconds, seed, kSfxRate);
    ApplySweptFilter(noise, kind, fromHz, toHz, q, kSfxRate);
    Envelope(noise, attack, decay, kSfxRate);
    return noise;
}

// Notes one after another, each a sine with a softer fifth above it, ringing out.
Signal SfxChime(std::initializer_list<double> notesHz, double gap, double ring)
{
    Signal out;
    size_t at = 0;
    for (double hz : notesHz)
    {
        Signal note = SfxBlip(ring * 4.0, hz, hz, Wave::Sine, 0.004, ring);
        MixInto(note, SfxBlip(ring * 4.0, hz * 1.5, hz * 1.5, Wave::Triangle, 0.004, ring * 0.5), 0.25);
        MixInto(out, note, 1.0, at);
        at += Frames(gap, kSfxRate);
    }
    return out;
}

// Beeps of the given pitches, each `on` seconds long with `off` seconds between them.
Signal SfxBeeps(std::initializer_list<double> pitchesHz, double on, double off)
{
    Signal out;
    size_t at = 0;
    for (double hz : pitchesHz)
    {
        Signal beep = SfxBlip(on, hz, hz, Wave::Square, 0.003, 0.0);
        ApplyFilter(beep, Filter::LowPass, hz * 3.0, 0.7, kSfxRate);
        MixInto(out, beep, 1.0, at);
        at += Frames(on + off, kSfxRate);
    }
    return out;
}

// A sharp mechanical click: a high noise tick over a short ringing tone.
Signal SfxClick(double hz, uint32_t seed)
{
    Signal click = SfxBlip(0.07, hz, hz * 0.8, Wave::Square, 0.0005, 0.012);
    ApplyFilter(click, Filter::LowPass, hz * 2.5, 0.7, kSfxRate);
    MixInto(click, SfxNoise(0.03, seed, Filter::HighPass, 3000, 3000, 0.7, 0.0005, 0.004), 0.8);
    return click;
}

// A rushing of air whose colour glides from `fromHz` to `toHz`.
Signal SfxWhoosh(double seconds, double fromHz, double toHz, uint32_t seed, double attack, double decay)
{
    return SfxNoise(seconds, seed, Filter::BandPass, fromHz, toHz, 1.5, attack, decay);
}

// A dull blow: a falling low sine with a burst of dark noise.
Signal SfxThud(double seconds, double fromHz, double toHz, uint32_t seed)
{
    Signal thud = SfxBlip(seconds, fromHz, toHz, Wave::Sine, 0.002, seconds * 0.3);
    MixInto(thud, SfxNoise(seconds, seed, Filter::LowPass, 500, 200, 0.7, 0.001, seconds * 0.1), 0.6);
    return thud;
}

// An effect peaks at -3 dBFS: loud enough over the music, with room below full scale. The
// engines' hums, heard all through a flight, lie lower as the bed the other effects stand on.
Signal SfxFinished(Signal signal, double peakDb = SAMPLE_SOUND_PEAK_DB)
{
    Normalise(signal, std::pow(10.0, peakDb / 20.0));
    return signal;
}

// A loop of `seconds`: the sound is made a little longer and its end folded over its start.
Signal SfxFinishedLoop(Signal signal, double peakDb = SAMPLE_SOUND_PEAK_DB)
{
    MakeSeamlessLoop(signal, Frames(0.1, kSfxRate));
    return SfxFinished(std::move(signal), peakDb);
}

// The engine's hum: a band-limited saw on the fundamental and its octave, darkened, with a slow
// throb and a bed of low rumble.
Signal SfxEngineHum(double fundamentalHz, uint32_t seed)
{
    constexpr double kSeconds = 2.1;
    Signal hum = Tone(kSeconds, fundamentalHz, fundamentalHz, Wave::Saw, kSfxRate);
    MixInto(hum, Tone(kSeconds, fundamentalHz * 2.0, fundamentalHz * 2.0, Wave::Square, kSfxRate), 0.3);
    ApplyFilter(hum, Filter::LowPass, fundamentalHz * 9.0, 0.9, kSfxRate);
    Tremolo(hum, 6.0, 0.12, kSfxRate);
    Signal rumble = Noise(kSeconds, seed, kSfxRate);
    ApplyFilter(rumble, Filter::BandPass, fundamentalHz * 4.0, 0.8, kSfxRate);
    MixInto(hum, rumble, 0.35);
    return SfxFinishedLoop(std::move(hum), SAMPLE_SOUND_ENGINE_PEAK_DB);
}

// The booster's roar: bright noise with a whine that wavers above it.
Signal SfxBoosterRoar()
{
    constexpr double kSeconds = 1.6;
    Signal roar = Noise(kSeconds, 361, kSfxRate);
    ApplyFilter(roar, Filter::BandPass, 1400, 0.6, kSfxRate);
    Signal low = Noise(kSeconds, 3610, kSfxRate);
    ApplyFilter(low, Filter::LowPass, 400, 0.7, kSfxRate);
    MixInto(roar, low, 0.8);
    Signal whine = Tone(kSeconds, 620, 620, Wave::Saw, kSfxRate);
    ApplyFilter(whine, Filter::LowPass, 1800, 0.7, kSfxRate);
    Tremolo(whine, 11.0, 0.3, kSfxRate);
    MixInto(roar, whine, 0.25);
    return SfxFinishedLoop(std::move(roar));
}

Signal SfxBoosterIgnition()
{
    Signal burst = SfxWhoosh(0.9, 300, 2600, 360, 0.01, 0.3);
    MixInto(burst, SfxThud(0.5, 110, 45, 3600), 0.9);
    return SfxFinished(std::move(burst));
}

Signal SfxBoosterEnd(double fromHz)
{
    Signal fall = SfxWhoosh(1.0, fromHz, 250, 363, 0.005, 0.35);
    MixInto(fall, SfxBlip(0.6, 500, 180, Wave::Saw, 0.005, 0.2), 0.15);
    return SfxFinished(std::move(fall));
}

// The gun: a sharp crack, the body of the report and a low thump.
Signal SfxGunfire()
{
    Signal shot = SfxNoise(0.3, 1001, Filter::HighPass, 1200, 1200, 0.7, 0.0005, 0.02);
    MixInto(shot, SfxNoise(0.3, 10010, Filter::BandPass, 700, 400, 1.0, 0.001, 0.06), 1.2);
    MixInto(shot, SfxBlip(0.3, 170, 60, Wave::Sine, 0.001, 0.05), 0.8);
    return SfxFinished(std::move(shot));
}

Signal SfxBulletHit()
{
    Signal hit = SfxBlip(0.3, 1900, 1700, Wave::Sine, 0.0005, 0.06);
    MixInto(hit, SfxBlip(0.3, 2700, 2500, Wave::Sine, 0.0005, 0.04), 0.6);
    MixInto(hit, SfxNoise(0.3, 1002, Filter::BandPass, 3000, 2000, 1.0, 0.0005, 0.02), 1.0);
    return SfxFinished(std::move(hit));
}

Signal SfxMissileLaunch()
{
    Signal launch = SfxWhoosh(1.2, 400, 2200, 1003, 0.02, 0.45);
    MixInto(launch, SfxNoise(1.2, 10030, Filter::HighPass, 3000, 3000, 0.7, 0.01, 0.35), 0.5);
    MixInto(launch, SfxThud(0.4, 120, 60, 10031), 0.7);
    return SfxFinished(std::move(launch));
}

Signal SfxExplosion()
{
    Signal blast = SfxNoise(2.0, 1004, Filter::LowPass, 1400, 300, 0.7, 0.003, 0.35);
    MixInto(blast, SfxNoise(2.0, 10040, Filter::LowPass, 160, 90, 0.9, 0.01, 0.8), 1.5);
    MixInto(blast, SfxBlip(1.0, 80, 30, Wave::Sine, 0.002, 0.3), 0.8);
    return SfxFinished(std::move(blast));
}

// Missile warning: two alarm tones taking turns, eight a second, as a loop of one second.
Signal SfxMissileWarningLoop()
{
    Signal alarm;
    for (int i = 0; i < 8; ++i)
    {
        Signal half = SfxBlip(0.125, i % 2 ? 1400 : 1000, i % 2 ? 1400 : 1000, Wave::Square, 0.004, 0.0);
        ApplyFilter(half, Filter::LowPass, 3000, 0.7, kSfxRate);
        MixInto(alarm, half, 1.0, Frames(0.125 * i, kSfxRate));
    }
    return SfxFinished(std::move(alarm));
}

// The ground engine's idle: a low throbbing rumble.
Signal SfxGroundEngineLoop()
{
    constexpr double kSeconds = 1.6;
    Signal idle = Tone(kSeconds, 42, 42, Wave::Saw, kSfxRate);
    ApplyFilter(idle, Filter::LowPass, 300, 0.8, kSfxRate);
    Tremolo(idle, 8.0, 0.25, kSfxRate);
    Signal rumble = Noise(kSeconds, 91, kSfxRate);
    ApplyFilter(rumble, Filter::LowPass, 250, 0.7, kSfxRate);
    MixInto(idle, rumble, 0.6);
    return SfxFinishedLoop(std::move(idle), SAMPLE_SOUND_ENGINE_PEAK_DB);
}

// A door or gate grinding open and stopping with a clank.
Signal SfxHeavyDoor(double seconds, double hz, uint32_t seed)
{
    Signal grind = Tone(seconds, hz, hz * 1.2, Wave::Saw, kSfxRate);
    ApplyFilter(grind, Filter::LowPass, 350, 0.8, kSfxRate);
    Tremolo(grind, 9.0, 0.3, kSfxRate);
    Envelope(grind, 0.2, 0.0, kSfxRate);
    MixInto(grind, SfxNoise(seconds, seed, Filter::BandPass, 500, 700, 1.2, 0.2, 0.0), 0.4);
    MixInto(grind, SfxThud(0.5, 160, 70, seed + 1), 1.2, Frames(seconds - 0.05, kSfxRate));
    return SfxFinished(std::move(grind));
}

Signal SfxShimmer(uint32_t seed)
{
    Signal shimmer;
    for (double hz : {660.0, 990.0, 1320.0, 1760.0})
        MixInto(shimmer, SfxBlip(1.3, hz, hz * 1.5, Wave::Sine, 0.15, 0.35), 0.4);
    Tremolo(shimmer, 14.0, 0.4, kSfxRate);
    MixInto(shimmer, SfxWhoosh(1.3, 800, 5000, seed, 0.1, 0.4), 0.5);
    return SfxFinished(std::move(shimmer));
}

Signal SfxRatchet()
{
    Signal ratchet;
    for (int i = 0; i < 30; ++i) MixInto(ratchet, SfxClick(2200.0 - 20.0 * i, 990 + i), 1.0 - i * 0.02, Frames(i / 15.0, kSfxRate));
    return SfxFinished(std::move(ratchet));
}

Signal SfxCoin()
{
    Signal coin = SfxBlip(0.5, 2000, 2000, Wave::Sine, 0.001, 0.12);
    MixInto(coin, SfxBlip(0.5, 3000, 3000, Wave::Sine, 0.001, 0.1), 0.6);
    Signal twice;
    MixInto(twice, coin, 1.0);
    MixInto(twice, coin, 0.7, Frames(0.09, kSfxRate));
    return SfxFinished(std::move(twice));
}

Signal SfxMechanism(double fromHz, double toHz, uint32_t seed)
{
    Signal clack = SfxClick(fromHz, seed);
    MixInto(clack, SfxClick(toHz, seed + 1), 1.0, Frames(0.12, kSfxRate));
    MixInto(clack, SfxBlip(0.3, (fromHz + toHz) * 0.5, toHz, Wave::Sine, 0.001, 0.06), 0.3, Frames(0.12, kSfxRate));
    return SfxFinished(std::move(clack));
}

struct SFX_RECIPE
{
    int32_t number;
    Signal (*make)();
};

// Every sound the client plays by number, with what it is.
const SFX_RECIPE kSfxRecipes[] = {
    {0, [] { return SfxFinished(SfxBlip(0.18, 600, 1300, Wave::Triangle, 0.002, 0.06)); }}, // item picked up
    {7, [] { return SfxMechanism(1800, 2400, 7); }},                                           // bullets reloaded
    {8, [] { return SfxFinished(SfxChime({1320, 1980}, 0.08, 0.4)); }},                          // tutorial gate passed
    {9, [] { return SfxMechanism(900, 700, 9); }},                                            // missiles reloaded
    {34, [] { Signal s = SfxWhoosh(1.3, 200, 1600, 34, 0.3, 0.5);                            // take-off
              MixInto(s, SfxBlip(1.3, 80, 170, Wave::Saw, 0.3, 0.6), 0.2);
              return SfxFinished(std::move(s)); }},
    {35, [] { return SfxFinished(SfxWhoosh(1.0, 300, 2000, 35, 0.1, 0.4)); }},                  // leaving the city
    {36, [] { return SfxFinished(SfxBeeps({1500, 1500}, 0.06, 0.04)); }},                  // target locked
    {38, [] { return SfxFinished(SfxChime({523, 659, 784, 1047}, 0.09, 0.35)); }},              // bonus points
    {39, [] { return SfxMechanism(1400, 2100, 39); }},                                        // weapon fitted
    {40, [] { return SfxFinished(SfxBeeps({880, 660}, 0.2, 0.05)); }},                     // warning
    {41, [] { return SfxFinished(SfxClick(3200, 41)); }},                                   // chat key
    {45, [] { return SfxFinished(SfxBlip(0.1, 1200, 1800, Wave::Sine, 0.002, 0.03)); }},    // chat sent
    {54, [] { return SfxFinished(SfxChime({880}, 0.1, 0.18)); }},                           // pilot chosen
    {55, [] { return SfxFinished(SfxClick(1800, 55)); }},                                   // button click
    {56, [] { return SfxFinished(SfxThud(0.35, 140, 70, 56)); }},                           // stage stops turning
    {57, [] { Signal s = SfxBlip(0.5, 90, 150, Wave::Saw, 0.05, 0.25);                       // stage starts turning
              ApplyFilter(s, Filter::LowPass, 900, 0.8, kSfxRate);
              Tremolo(s, 30.0, 0.3, kSfxRate);
              return SfxFinished(std::move(s)); }},
    {58, [] { return SfxMechanism(2100, 1400, 58); }},                                        // weapon taken off
    {67, [] { return SfxFinished(SfxWhoosh(1.5, 1500, 200, 67, 0.05, 0.6)); }},                 // landing
    {68, [] { return SfxShimmer(68); }},                                                      // arrival, warp
    {72, [] { return SfxFinished(SfxBeeps({1200, 1200, 1200}, 0.08, 0.04)); }},            // severe warning
    {74, [] { return SfxFinished(SfxClick(2400, 74)); }},                                   // city and map button
    {75, [] { return SfxFinished(SfxChime({660, 880, 1320}, 0.07, 0.3)); }},                    // start
    {76, [] { return SfxFinished(SfxBeeps({2000}, 0.08, 0.0)); }},                          // missile lock
    {80, [] { Signal s = SfxWhoosh(0.3, 600, 3000, 80, 0.02, 0.1);                           // window opens
              MixInto(s, SfxBlip(0.3, 500, 900, Wave::Sine, 0.02, 0.1), 0.3);
              return SfxFinished(std::move(s)); }},
    {81, [] { return SfxFinished(SfxChime({700, 1050}, 0.05, 0.08)); }},                   // message box opens
    {82, [] { return SfxHeavyDoor(1.5, 55, 82); }},                                           // object opens
    {84, [] { Signal s = SfxBlip(0.6, 300, 1200, Wave::Saw, 0.01, 0.25);                     // item used
              ApplyFilter(s, Filter::LowPass, 2500, 0.7, kSfxRate);
              Tremolo(s, 16.0, 0.3, kSfxRate);
              return SfxFinished(std::move(s)); }},
    {88, [] { Signal s = SfxWhoosh(0.3, 3000, 600, 88, 0.02, 0.1);                           // window closes
              MixInto(s, SfxBlip(0.3, 900, 500, Wave::Sine, 0.02, 0.1), 0.3);
              return SfxFinished(std::move(s)); }},
    {89, [] { return SfxFinished(SfxChime({1050, 700}, 0.05, 0.08)); }},                   // message box closes
    {91, SfxGroundEngineLoop},                                                                // ground engine, looping
    {96, [] { return SfxFinished(SfxThud(0.6, 80, 40, 96)); }},                                  // landed
    {97, SfxMissileWarningLoop},                                                              // missile warning, looping
    {98, SfxCoin},                                                                            // coin inserted
    {99, SfxRatchet},                                                                         // lucky machine turning
    {360, SfxBoosterIgnition},                                                                // booster ignites
    {SAMPLE_SOUND_BOOSTER_LOOP, SfxBoosterRoar},                                              // booster, looping
    {SAMPLE_SOUND_ENGINE_BI, [] { return SfxEngineHum(55, 362); }},                           // engine B, I, looping
    {363, [] { return SfxBoosterEnd(2000); }},                                                // booster ends, B, I
    {SAMPLE_SOUND_ENGINE_MA, [] { return SfxEngineHum(65, 364); }},                           // engine M, A, looping
    {365, [] { return SfxBoosterEnd(2400); }},                                                // booster ends, M, A
    {SAMPLE_SOUND_GUNFIRE, SfxGunfire},
    {SAMPLE_SOUND_BULLET_HIT, SfxBulletHit},
    {SAMPLE_SOUND_MISSILE_LAUNCH, SfxMissileLaunch},
    {SAMPLE_SOUND_EXPLOSION, SfxExplosion},
    {2006023, [] { return SfxHeavyDoor(2.2, 45, 2006); }},                                    // the great gate opens
};
} // namespace

std::string SoundEntryName(int32_t number)
{
    char name[16];
    std::snprintf(name, sizeof(name), "%08d", number);
    return name;
}

std::vector<SAMPLE_SOUND> BuildSampleSounds()
{
    std::vector<SAMPLE_SOUND> sounds;
    for (const SFX_RECIPE& recipe : kSfxRecipes) sounds.push_back({recipe.number, ToPcm16(recipe.make())});
    return sounds;
}

} // namespace soundwriter
