// The sample content's background music: short pieces written as note lists and played by a few
// synthesised instruments into a stereo mix.
#include "soundwriter/SampleSounds.h"

#include "soundwriter/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundwriter
{

namespace
{
constexpr int kMusicRate = SAMPLE_MUSIC_RATE;
constexpr double kMusicRms = 0.1;             // -20 dBFS
constexpr double kMusicPeakLimit = 0.8912509; // -1 dBFS: room for the encoder's overshoot

enum class MusicInstrument
{
    Pad,
    Pluck,
    Bass,
    Lead,
    Kick,
    Snare,
    Hat,
};

struct MUSIC_NOTE
{
    double beat;
    double beats;
    int midi; // unused by the drums
    MusicInstrument instrument;
    double velocity;
};

struct MUSIC_PIECE
{
    double beatsPerMinute;
    int bars; // of four beats
    std::vector<MUSIC_NOTE> notes;
};

double MusicPitch(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Signal MusicVoice(MusicInstrument instrument, double hz, double seconds)
{
    Signal voice;
    switch (instrument)
    {
    case MusicInstrument::Pad:
        // Three saws a few cents apart, dark and slow to swell.
        for (double cents : {-7.0, 0.0, 7.0})
        {
            const double detuned = hz * std::pow(2.0, cents / 1200.0);
            MixInto(voice, Tone(seconds, detuned, detuned, Wave::Saw, kMusicRate), 0.33);
        }
        ApplyFilter(voice, Filter::LowPass, 1400, 0.7, kMusicRate);
        Envelope(voice, std::min(0.4, seconds * 0.3), seconds * 1.5, kMusicRate);
        break;
    case MusicInstrument::Pluck:
        voice = Tone(seconds, hz, hz, Wave::Saw, kMusicRate);
        ApplySweptFilter(voice, Filter::LowPass, 5000, 500, 0.9, kMusicRate);
        Envelope(voice, 0.002, 0.22, kMusicRate);
        break;
    case MusicInstrument::Bass:
        voice = Tone(seconds, hz, hz, Wave::Saw, kMusicRate);
        MixInto(voice, Tone(seconds, hz * 0.5, hz * 0.5, Wave::Square, kMusicRate), 0.5);
        ApplyFilter(voice, Filter::LowPass, 700, 1.0, kMusicRate);
        Envelope(voice, 0.004, 0.35, kMusicRate);
        break;
    case MusicInstrument::Lead:
        voice = Tone(seconds, hz, hz, Wave::Triangle, kMusicRate);
        MixInto(voice, Tone(seconds, hz, hz, Wave::Square, kMusicRate), 0.25);
        ApplyFilter(voice, Filter::LowPass, 3200, 0.7, kMusicRate);
        Tremolo(voice, 5.5, 0.12, kMusicRate);
        Envelope(voice, 0.02, 0.8, kMusicRate);
        break;
    case MusicInstrument::Kick:
        voice = Tone(0.35, 150, 42, Wave::Sine, kMusicRate);
        Envelope(voice, 0.001, 0.12, kMusicRate);
        break;
    case MusicInstrument::Snare:
    {
        voice = Noise(0.25, 0x5EA12, kMusicRate);
        ApplyFilter(voice, Filter::BandPass, 1900, 0.8, kMusicRate);
        Signal body = Tone(0.25, 200, 170, Wave::Triangle, kMusicRate);
        MixInto(voice, body, 0.6);
        Envelope(voice, 0.001, 0.07, kMusicRate);
        break;
    }
    case MusicInstrument::Hat:
        voice = Noise(0.06, 0x4A7, kMusicRate);
        ApplyFilter(voice, Filter::HighPass, 7000, 0.7, kMusicRate);
        Envelope(voice, 0.0005, 0.015, kMusicRate);
        break;
    }
    return voice;
}

// Where each instrument stands, -1 left to 1 right, and how much of it goes to the echo.
struct MUSIC_PLACE
{
    double pan;
    double gain;
    double echo;
};
MUSIC_PLACE MusicPlace(MusicInstrument instrument, int index)
{
    switch (instrument)
    {
    case MusicInstrument::Pad:
        return {index % 2 ? 0.5 : -0.5, 0.22, 0.1};
    case MusicInstrument::Pluck:
        return {index % 2 ? 0.35 : -0.35, 0.3, 0.4};
    case MusicInstrument::Bass:
        return {0.0, 0.45, 0.0};
    case MusicInstrument::Lead:
        return {0.15, 0.3, 0.35};
    case MusicInstrument::Kick:
        return {0.0, 0.8, 0.0};
    case MusicInstrument::Snare:
        return {0.1, 0.35, 0.15};
    case MusicInstrument::Hat:
        return {-0.3, 0.12, 0.0};
    }
    return {0.0, 0.0, 0.0};
}

// Plays the notes into left and right, with an echo that bounces between the sides, and returns
// the interleaved 16-bit stereo of exactly the piece's bars (tails that run over are cut, so that
// the music starts over on the beat).
std::vector<int16_t> RenderMusicPiece(const MUSIC_PIECE& piece)
{
    const double secondsPerBeat = 60.0 / piece.beatsPerMinute;
    const size_t length = Frames(piece.bars * 4 * secondsPerBeat, kMusicRate);
    // Room for the tails of the last notes, so that the mix never has to grow.
    const size_t room = length + Frames(4 * secondsPerBeat, kMusicRate);
    Signal left(room), right(room), echoLeft(room), echoRight(room);
    int index = 0;
    for (const MUSIC_NOTE& note : piece.notes)
    {
        const Signal voice = MusicVoice(note.instrument, MusicPitch(note.midi), note.beats * secondsPerBeat);
        const MUSIC_PLACE place = MusicPlace(note.instrument, index++);
        const double angle = (place.pan + 1.0) * std::numbers::pi / 4.0;
        const double gain = place.gain * note.velocity;
        const size_t at = Frames(note.beat * secondsPerBeat, kMusicRate);
        MixInto(left, voice, gain * std::cos(angle), at);
        MixInto(right, voice, gain * std::sin(angle), at);
        MixInto(echoLeft, voice, gain * place.echo * std::cos(angle), at);
        MixInto(echoRight, voice, gain * place.echo * std::sin(angle), at);
    }
    left.resize(length);
    right.resize(length);
    // An echo a dotted eighth late that bounces between the sides, losing more than half each time.
    const size_t delay = Frames(0.75 * secondsPerBeat, kMusicRate);
    for (size_t i = delay; i < length; ++i)
    {
        echoLeft[i] += 0.45f * echoRight[i - delay];
        echoRight[i] += 0.45f * echoLeft[i - delay];
    }
    for (size_t i = delay; i < length; ++i)
    {
        left[i] += echoRight[i - delay];
        right[i] += echoLeft[i - delay];
    }
    // A listening level of -20 dBFS RMS over both sides, as music is mastered for a game that
    // mixes effects and voices over it; the pieces' peaks stay well below full scale at that level.
    double sum = 0.0;
    float peak = 0.0f;
    for (size_t i = 0; i < length; ++i)
    {
        sum += double(left[i]) * left[i] + double(right[i]) * right[i];
        peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
    }
    const double rms = std::sqrt(sum / double(2 * std::max<size_t>(length, 1)));
    const float scale = rms > 0.0 ? static_cast<float>(std::min(kMusicRms / rms, kMusicPeakLimit / peak)) : 1.0f;
    std::vector<int16_t> out(length * 2);
    for (size_t i = 0; i < length; ++i)
    {
        out[2 * i] = ToPcm16(left[i] * scale);
        out[2 * i + 1] = ToPcm16(right[i] * scale);
    }
    return out;
}

// A chord per bar (MIDI notes of the pad), with the bass on its root.
struct MUSIC_BAR
{
    int chord[3];
};

void AddChords(MUSIC_PIECE& piece, const std::vector<MUSIC_BAR>& bars, bool bassEighths)
{
    for (size_t bar = 0; bar < bars.size(); ++bar)
    {
        const double start = static_cast<double>(bar) * 4.0;
        for (int note : bars[bar].chord) piece.notes.push_back({start, 4.0, note, MusicInstrument::Pad, 1.0});
        const int root = bars[bar].chord[0] - 24;
        if (bassEighths)
            for (int step = 0; step < 8; ++step)
                piece.notes.push_back({start + step * 0.5, 0.45, step == 7 ? root + 7 : root, MusicInstrument::Bass,
                                       step % 2 ? 0.7 : 1.0});
        else
            for (int half = 0; half < 2; ++half)
                piece.notes.push_back({start + half * 2.0, 1.9, root, MusicInstrument::Bass, 0.9});
    }
}

void AddArpeggio(MUSIC_PIECE& piece, const std::vector<MUSIC_BAR>& bars, int fromBar)
{
    // Root, fifth, octave, third, over and over in eighths.
    for (size_t bar = static_cast<size_t>(fromBar); bar < bars.size(); ++bar)
    {
        const int* c = bars[bar].chord;
        const int pattern[8] = {c[0], c[2], c[0] + 12, c[1] + 12, c[2] + 12, c[0] + 12, c[1], c[2]};
        for (int step = 0; step < 8; ++step)
            piece.notes.push_back(
                {static_cast<double>(bar) * 4.0 + step * 0.5, 0.5, pattern[step], MusicInstrument::Pluck, step % 2 ? 0.7 : 1.0});
    }
}

void AddDrums(MUSIC_PIECE& piece, int fromBar, bool fourOnTheFloor)
{
    for (int bar = fromBar; bar < piece.bars; ++bar)
        for (int step = 0; step < 8; ++step)
        {
            const double beat = bar * 4.0 + step * 0.5;
            const bool onBeat = step % 2 == 0;
            if (onBeat && (fourOnTheFloor || step % 4 == 0)) piece.notes.push_back({beat, 1.0, 0, MusicInstrument::Kick, 1.0});
            if (fourOnTheFloor && (step == 2 || step == 6)) piece.notes.push_back({beat, 1.0, 0, MusicInstrument::Snare, 1.0});
            piece.notes.push_back({beat, 0.25, 0, MusicInstrument::Hat, onBeat ? 0.6 : 1.0});
        }
}

void AddMelody(MUSIC_PIECE& piece, const std::vector<MUSIC_NOTE>& phrase, double fromBeat)
{
    for (MUSIC_NOTE note : phrase)
    {
        note.beat += fromBeat;
        note.instrument = MusicInstrument::Lead;
        piece.notes.push_back(note);
    }
}

// The select screen: calm, in A minor, the beat coming in halfway.
MUSIC_PIECE SelectScreenPiece()
{
    MUSIC_PIECE piece{100.0, 8, {}};
    const std::vector<MUSIC_BAR> bars = {{{57, 60, 64}}, {{53, 57, 60}}, {{60, 64, 67}}, {{55, 59, 62}},
                                         {{57, 60, 64}}, {{53, 57, 60}}, {{50, 53, 57}}, {{52, 56, 59}}};
    AddChords(piece, bars, false);
    AddArpeggio(piece, bars, 0);
    AddDrums(piece, 4, false);
    return piece;
}

// The first sample map: driving, in D minor.
MUSIC_PIECE CityPiece()
{
    MUSIC_PIECE piece{116.0, 8, {}};
    const std::vector<MUSIC_BAR> bars = {{{62, 65, 69}}, {{58, 62, 65}}, {{60, 64, 67}}, {{57, 60, 64}},
                                         {{62, 65, 69}}, {{58, 62, 65}}, {{60, 64, 67}}, {{57, 61, 64}}};
    AddChords(piece, bars, true);
    AddDrums(piece, 0, true);
    const std::vector<MUSIC_NOTE> phrase = {
        {0.0, 1.5, 74, MusicInstrument::Lead, 1.0}, {1.5, 0.5, 72, MusicInstrument::Lead, 0.8}, {2.0, 1.0, 69, MusicInstrument::Lead, 0.9},
        {3.0, 1.0, 72, MusicInstrument::Lead, 0.8}, {4.0, 2.0, 70, MusicInstrument::Lead, 1.0}, {6.0, 1.0, 69, MusicInstrument::Lead, 0.8},
        {7.0, 1.0, 65, MusicInstrument::Lead, 0.8}, {8.0, 1.5, 67, MusicInstrument::Lead, 1.0}, {9.5, 0.5, 69, MusicInstrument::Lead, 0.8},
        {10.0, 2.0, 72, MusicInstrument::Lead, 0.9}, {12.0, 3.0, 69, MusicInstrument::Lead, 1.0}};
    AddMelody(piece, phrase, 0.0);
    AddMelody(piece, phrase, 16.0);
    return piece;
}

// The second sample map: brisk, in E minor, with the arpeggio over the beat.
MUSIC_PIECE FieldPiece()
{
    MUSIC_PIECE piece{128.0, 8, {}};
    const std::vector<MUSIC_BAR> bars = {{{64, 67, 71}}, {{60, 64, 67}}, {{67, 71, 74}}, {{62, 66, 69}},
                                         {{64, 67, 71}}, {{60, 64, 67}}, {{67, 71, 74}}, {{59, 63, 66}}};
    AddChords(piece, bars, true);
    AddArpeggio(piece, bars, 2);
    AddDrums(piece, 0, true);
    return piece;
}
} // namespace

std::vector<SAMPLE_MUSIC> BuildSampleMusic()
{
    return {{"BGM_SELECT.mp3", RenderMusicPiece(SelectScreenPiece())},
            {"BGM_" + std::to_string(SAMPLE_MUSIC_CITY) + ".mp3", RenderMusicPiece(CityPiece())},
            {"BGM_" + std::to_string(SAMPLE_MUSIC_FIELD) + ".mp3", RenderMusicPiece(FieldPiece())}};
}

} // namespace soundwriter
