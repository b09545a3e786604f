// Every sound effect of the game, synthesised, and the two music loops from their scores.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "tools/assetgen/Generators.h"
#include "tools/assetgen/sound/Encode.h"
#include "tools/assetgen/sound/Music.h"
#include "tools/assetgen/sound/Synth.h"

namespace assetgen {

namespace {

// Equal-tempered pitch from a MIDI note number.
double midi(int n) {
    // Note 69 is the 440 Hz reference and 12 steps double the pitch: midi(81) is 440 * 2^(12/12) =
    // 880 Hz.
    return 440.0 * std::pow(2.0, (n - 69) / 12.0);
}

// The last value, fade, keeps the level falling while the note is held. With a hold of 0.05 the
// release starts near 0.44, because the decay has reached 0.61 and the fade multiplies it by 0.73.
const Envelope kPing{0.002, 0.08, 0.35, 0.12, 0.15};
// The release outlasts a short hold, so a bell held for 0.08 s sounds for 0.43 s and overlaps the
// next one in a quick run.
const Envelope kBell{0.003, 0.2, 0.4, 0.35, 0.35};
// Fade is left at 0, which switches the extra exponential decay off.
const Envelope kShort{0.002, 0.03, 0.4, 0.04};

// Mixes two layers. The FM ratio of 3.5 is not a whole number, so the partials are inharmonic and
// metallic, and its index falls from 2.0 to 0.2 so the bright strike mellows. The plain sine at hz
// keeps the pitch clear.
void bell(Buffer& b, double t, double hz, double amp, double hold = 0.08) {
    b.fm(t, hold, hz, 3.5, 2.0, 0.2, amp * 0.7, kBell);
    b.tone(t, hold, hz, hz, Wave::Sine, amp * 0.5, kBell);
}

// A jelly "bloop": a sine that bends up with a soft body.
void bloop(Buffer& b, double t, double hz, double amp) {
    // The glide starts at 0.7 of the target pitch and reaches it after 0.05 s; the release then
    // stays on hz.
    b.tone(t, 0.05, hz * 0.7, hz, Wave::Sine, amp, kPing);
    // Same 0.7 to 1 glide an octave higher, but with a shorter hold, so this layer arrives 10 ms
    // before the body.
    b.tone(t, 0.04, hz * 1.4, hz * 2, Wave::Triangle, amp * 0.25, kPing);
}

using Recipe = std::function<void(Buffer&, Rng&)>;

// The extension in the name decides the encoder in writeSound, so it must match the format wanted.
struct Effect {
    const char* name;
    Recipe recipe;
};

// Chain selection notes climb a major pentatonic scale.
Recipe select(int step) {
    // Static, so the lambda can read the table after select() has returned without capturing it.
    // The step is not range-checked and must be 0 to 5.
    static const int scale[6] = {72, 74, 76, 79, 81, 84};
    return [step](Buffer& b, Rng&) { bloop(b, 0, midi(scale[step]), 0.8); };
}

// Plays n + 1 rising bells and then a longer, louder one on the root, so a higher n gives a longer
// flourish. n indexes roots and must be 0 to 2.
Recipe starChime(int n) {
    return [n](Buffer& b, Rng&) {
        static const int roots[3] = {88, 91, 96};
        // The offsets from an octave below the root are 0, 4 and 7, a major triad; the -1 turns
        // the third step's 8 into 7. For n = 2 the notes are 84, 88, 91 and then 96.
        for (int i = 0; i <= n; ++i) bell(b, i * 0.07, midi(roots[n] - 12 + 4 * i + (i == 2 ? -1 : 0)), 0.5);
        bell(b, (n + 1) * 0.07, midi(roots[n]), 0.8, 0.2);
    };
}

// The table only builds the recipes; generateSounds runs them. It also seeds each one by its
// position, so inserting or moving an entry changes the random numbers of those after it. Append
// new entries to keep the existing sounds as they are.
std::vector<Effect> effects() {
    return {
        {"select01_jelly.mp3", select(0)},
        {"select02_jelly.mp3", select(1)},
        {"select03_jelly.mp3", select(2)},
        {"select04_jelly.mp3", select(3)},
        {"select05_jelly.mp3", select(4)},
        {"select06_jelly.mp3", select(5)},
        {"fruitclear_jelly.mp3",
         [](Buffer& b, Rng& r) {
             b.tone(0, 0.06, 900, 320, Wave::Sine, 0.8, Envelope{0.001, 0.05, 0.5, 0.06});
             b.noise(0, 0.01, 3000, 1200, false, 0.3, kShort, r);
             b.tone(0.02, 0.04, 1400, 1800, Wave::Triangle, 0.2, kPing);
         }},
        {"props2music_jelly.mp3",
         [](Buffer& b, Rng&) {
             const int notes[5] = {72, 76, 79, 84, 88};
             for (int i = 0; i < 5; ++i) bell(b, i * 0.05, midi(notes[i]), 0.5);
         }},
        {"props3music_jelly.mp3",
         [](Buffer& b, Rng& r) {
             b.noise(0, 0.25, 400, 6000, false, 0.35, Envelope{0.05, 0.1, 0.7, 0.15}, r);
             // The chord enters at 0.12 s, while the noise sweep is still opening up.
             for (int n : {67, 71, 74, 79}) b.tone(0.12, 0.25, midi(n), midi(n), Wave::Triangle, 0.25, kBell);
         }},
        {"keycreate_jelly.mp3",
         [](Buffer& b, Rng&) {
             bell(b, 0, midi(84), 0.6);
             bell(b, 0.09, midi(91), 0.7, 0.15);
         }},
        {"bingclear_jelly.mp3",
         [](Buffer& b, Rng& r) {
             // Noise and the pitches below draw from the same generator. Changing the length of
             // this burst changes how many numbers it takes, and so the pitches that follow.
             b.noise(0, 0.03, 6000, 2500, true, 0.5, Envelope{0.001, 0.05, 0.3, 0.15, 0.08}, r);
             for (int i = 0; i < 5; ++i)
                 b.fm(0.02 + 0.03 * i, 0.02, 2200 + 700 * r.uniform(), 2.7, 1.5, 0.1, 0.22, kPing);
         }},
        {"win_jelly.mp3",
         [](Buffer& b, Rng&) {
             const int arp[6] = {72, 76, 79, 84, 79, 84};
             for (int i = 0; i < 6; ++i) bell(b, i * 0.12, midi(arp[i]), 0.45);
             // The arpeggio's last bell starts at 0.6 s, so the closing chord and its top bell
             // land together just after it at 0.75 s.
             for (int n : {60, 64, 67, 72}) b.tone(0.75, 0.7, midi(n), midi(n), Wave::Triangle, 0.22, kBell);
             bell(b, 0.75, midi(88), 0.6, 0.6);
         }},
        {"nikuaiclear_jelly.mp3",
         [](Buffer& b, Rng& r) {
             b.noise(0, 0.08, 900, 200, false, 0.8, Envelope{0.002, 0.08, 0.4, 0.15}, r);
             b.tone(0, 0.06, 160, 70, Wave::Sine, 0.6, Envelope{0.002, 0.06, 0.5, 0.1});
         }},
        {"dibanclear_jelly.mp3",
         [](Buffer& b, Rng&) { b.tone(0, 0.16, 620, 260, Wave::Sine, 0.7, kPing, 18, 0.06); }},
        {"dibanclear.mp3",
         [](Buffer& b, Rng&) {
             b.tone(0, 0.14, 520, 240, Wave::Sine, 0.7, kPing, 22, 0.08);
             b.tone(0.05, 0.08, 900, 500, Wave::Triangle, 0.2, kPing);
         }},
        {"gameover_jelly.mp3",
         [](Buffer& b, Rng&) {
             const int line[4] = {67, 63, 60, 55};
             for (int i = 0; i < 4; ++i)
                 b.tone(i * 0.28, i == 3 ? 0.6 : 0.22, midi(line[i]), midi(line[i]) * (i == 3 ? 0.97 : 1.0),
                        Wave::Triangle, 0.5, Envelope{0.01, 0.1, 0.6, 0.25}, 5, i == 3 ? 0.01 : 0);
         }},
        {"chongxinbuju_jelly.mp3",
         [](Buffer& b, Rng& r) {
             for (int i = 0; i < 10; ++i) {
                 // uniform() stays below 1, so the cast gives 0 to 11 and the notes run from 72 to
                 // 83.
                 int n = 72 + static_cast<int>(r.uniform() * 12);
                 bloop(b, i * 0.045, midi(n), 0.35);
             }
             b.noise(0, 0.4, 300, 3000, false, 0.2, Envelope{0.1, 0.1, 0.7, 0.1}, r);
         }},
        {"flylizi1_jelly.mp3",
         [](Buffer& b, Rng& r) {
             b.noise(0, 0.3, 500, 5000, false, 0.5, Envelope{0.04, 0.1, 0.7, 0.12}, r);
             b.tone(0, 0.3, 600, 1600, Wave::Sine, 0.2, Envelope{0.04, 0.1, 0.6, 0.1});
         }},
        {"flylizi_jelly.mp3",
         [](Buffer& b, Rng& r) {
             b.noise(0, 0.35, 700, 7000, false, 0.45, Envelope{0.03, 0.1, 0.7, 0.15}, r);
             for (int i = 0; i < 6; ++i) bell(b, 0.05 * i, midi(84 + 2 * i), 0.18);
         }},
        {"keydesory_jelly.mp3",
         [](Buffer& b, Rng&) {
             bell(b, 0, midi(88), 0.6);
             bell(b, 0.08, midi(93), 0.6);
             bell(b, 0.16, midi(96), 0.7, 0.2);
         }},
        {"timeover3_jelly.mp3",
         [](Buffer& b, Rng&) {
             for (int i = 0; i < 3; ++i)
                 b.tone(i * 0.22, i == 2 ? 0.35 : 0.12, 880, 880, Wave::Square, 0.35,
                        Envelope{0.003, 0.02, 0.8, 0.05});
         }},
        {"bomb_jelly.mp3",
         [](Buffer& b, Rng& r) {
             // The layers add up to more than full scale here; finish() brings the peak down
             // afterwards, so the amplitudes matter relative to each other.
             b.noise(0, 0.1, 2500, 150, false, 1.0, Envelope{0.001, 0.1, 0.6, 0.4, 0.18}, r);
             b.tone(0, 0.08, 120, 40, Wave::Sine, 0.9, Envelope{0.001, 0.05, 0.8, 0.25, 0.15});
         }},
        {"dialogin_jelly.mp3",
         [](Buffer& b, Rng& r) {
             b.noise(0, 0.18, 300, 4000, false, 0.5, Envelope{0.05, 0.05, 0.8, 0.08}, r);
             b.tone(0.12, 0.05, midi(79), midi(84), Wave::Sine, 0.3, kPing);
         }},
        {"dialogout_jelly.mp3",
         [](Buffer& b, Rng& r) {
             b.noise(0, 0.16, 4000, 300, false, 0.5, Envelope{0.01, 0.05, 0.8, 0.1}, r);
             b.tone(0, 0.05, midi(84), midi(77), Wave::Sine, 0.25, kPing);
         }},
        {"mutongclear_jelly.mp3",
         [](Buffer& b, Rng& r) {
             b.fm(0, 0.02, 420, 1.41, 3.0, 0.2, 0.7, Envelope{0.001, 0.05, 0.3, 0.12, 0.06});
             // A second, lower knock 0.07 s after the first, with the noise placed at the same
             // moment.
             b.fm(0.07, 0.02, 330, 1.41, 3.0, 0.2, 0.6, Envelope{0.001, 0.05, 0.3, 0.12, 0.06});
             b.noise(0.07, 0.05, 1200, 400, false, 0.3, kShort, r);
         }},
        {"music_heng_jelly.ogg",
         [](Buffer& b, Rng& r) {
             b.tone(0, 0.25, 1800, 220, Wave::Saw, 0.45, Envelope{0.002, 0.1, 0.7, 0.1});
             // Starts 10 Hz and ends 5 Hz above the saw, so the two layers beat against each other
             // instead of fusing.
             b.tone(0, 0.25, 1810, 225, Wave::Square, 0.2, Envelope{0.002, 0.1, 0.6, 0.1});
             b.noise(0, 0.2, 5000, 800, false, 0.25, Envelope{0.002, 0.1, 0.5, 0.1}, r);
         }},
        {"progress_star_jelly.mp3",
         [](Buffer& b, Rng&) {
             for (int i = 0; i < 4; ++i) bell(b, i * 0.04, midi(91 + (i % 2) * 4), 0.35);
         }},
        {"guaiwuclear_jelly.mp3",
         [](Buffer& b, Rng&) {
             b.tone(0, 0.3, 500, 150, Wave::Triangle, 0.6, Envelope{0.004, 0.1, 0.7, 0.1}, 14, 0.12);
         }},
        {"createdj_jelly.mp3",
         [](Buffer& b, Rng&) {
             const int notes[4] = {79, 83, 86, 91};
             for (int i = 0; i < 4; ++i) bell(b, i * 0.045, midi(notes[i]), 0.45);
         }},
        {"createguaiwu_jelly.mp3",
         [](Buffer& b, Rng&) {
             // A ratio of 0.5 puts the modulator at 55 Hz, an octave below the carrier, so the
             // waveform repeats at 55 Hz and sounds deeper than 110.
             b.fm(0, 0.3, 110, 0.5, 4.0, 1.0, 0.6, Envelope{0.03, 0.1, 0.7, 0.15});
             b.tone(0, 0.3, 140, 90, Wave::Saw, 0.25, Envelope{0.03, 0.1, 0.7, 0.15}, 9, 0.05);
         }},
        {"effect-button_jelly.mp3",
         [](Buffer& b, Rng& r) {
             b.tone(0, 0.02, 1300, 1000, Wave::Sine, 0.7, Envelope{0.001, 0.02, 0.4, 0.03});
             // Equal cut-offs mean no sweep: the filter stays at 5000 Hz.
             b.noise(0, 0.005, 5000, 5000, true, 0.15, kShort, r);
         }},
        {"timejishi_jelly.mp3",
         [](Buffer& b, Rng&) {
             b.fm(0, 0.01, 900, 2.0, 1.5, 0.0, 0.7, Envelope{0.001, 0.03, 0.2, 0.05});
         }},
        {"fengmi.mp3",
         [](Buffer& b, Rng&) {
             b.tone(0, 0.2, 220, 440, Wave::Triangle, 0.6, Envelope{0.01, 0.1, 0.6, 0.12}, 7, 0.03);
             bloop(b, 0.15, midi(76), 0.4);
         }},
        {"star01.mp3", starChime(0)},
        {"star02.mp3", starChime(1)},
        {"star03.mp3", starChime(2)},
        {"yuansushouji.ogg",
         [](Buffer& b, Rng&) {
             b.tone(0, 0.04, midi(84), midi(91), Wave::Sine, 0.6, kPing);
             bell(b, 0.05, midi(96), 0.35);
         }},
    };
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test must come first: the subtraction is unsigned and would wrap for a string
    // shorter than the tail, and compare() throws on a start past the end.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Names without the .ogg ending go to the MP3 encoder, and kbps has no effect on .ogg output.
void writeSound(Output& out, const std::string& name, const Buffer& b, int kbps) {
    if (endsWith(name, ".ogg"))
        out.write("sound", name, encodeOgg(b.samples, 0.4f));
    else
        out.write("sound", name, encodeMp3(b.samples, kbps));
}

// Reads, parses, renders and writes one score. A file that can't be opened or parsed ends the
// whole program with status 1, so a build step notices.
void music(Output& out, const std::filesystem::path& score, const std::string& name) {
    std::ifstream f(score);
    if (!f) {
        std::fprintf(stderr, "assetgen: cannot read %s\n", score.c_str());
        std::exit(1);
    }
    std::stringstream text;
    text << f.rdbuf();
    Score s;
    std::string error;
    if (!parseScore(text.str(), s, error)) {
        std::fprintf(stderr, "assetgen: %s: %s\n", score.c_str(), error.c_str());
        std::exit(1);
    }
    // No finish() here: its default edge fades would put a dip at the seam of the loop.
    writeSound(out, name, renderScore(s), 128);
}

}  // namespace

// Writes the effects in table order and then the two music tracks, whose score paths are relative
// to sourceRoot.
void generateSounds(Output& out, const std::filesystem::path& sourceRoot) {
    uint32_t seed = 1;
    for (const Effect& e : effects()) {
        Buffer b;
        // Unsigned multiplication wraps, and the odd factor keeps the seeds of different positions
        // distinct. Each effect has its own generator, so editing one recipe leaves the noise of
        // the others alone.
        Rng rng(0x9e3779b9u * seed++);
        e.recipe(b, rng);
        // Must follow the recipe, since the peak is known only once all layers are mixed.
        b.finish();
        writeSound(out, e.name, b, 96);
    }
    music(out, sourceRoot / "assets/music/menumusic.score", "menumusic.mp3");
    music(out, sourceRoot / "assets/music/gamemusic.score", "gamemusic_jelly.mp3");
}

}  // namespace assetgen
