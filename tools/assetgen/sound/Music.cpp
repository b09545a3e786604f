// Parser and renderer of the music-score notation.
#include "tools/assetgen/sound/Music.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace assetgen {

namespace {

// Accepts a letter A to G, an optional accidental and one octave digit from 0 to 8, and leaves hz
// alone on failure. A4 gives midi 12 * 5 + 9 = 69 and so 440 Hz; Bb3 gives 12 * 4 + 10 = 58, about
// 233.1 Hz.
bool parsePitch(const std::string& token, double& hz) {
    static const int semis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (token.size() < 2 || token[0] < 'A' || token[0] > 'G') return false;
    int semi = semis[token[0] - 'A'];
    size_t i = 1;
    if (token[i] == '#')
        semi += 1, ++i;
    else if (token[i] == 'b')
        semi -= 1, ++i;
    // Exactly one character must be left for the octave, which rejects both "Ab" and "A44".
    if (i + 1 != token.size() || token[i] < '0' || token[i] > '8') return false;
    int octave = token[i] - '0';
    int midi = 12 * (octave + 1) + semi;
    hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

// Reads a plain number or a fraction, so "1.5" and "3/2" both give 1.5. Zero and negative lengths
// are refused, since each note has to move its voice forward.
bool parseBeats(const std::string& token, double& beats) {
    size_t slash = token.find('/');
    try {
        size_t used = 0;
        if (slash == std::string::npos) {
            beats = std::stod(token, &used);
            // std::stod stops quietly at the first character it can't use, so the count of used
            // characters is what rejects "2x". Text with no number at all throws and ends in the
            // catch below.
            if (used != token.size()) return false;
        } else {
            double a = std::stod(token.substr(0, slash), &used);
            if (used != slash) return false;
            std::string rest = token.substr(slash + 1);
            double b = std::stod(rest, &used);
            if (used != rest.size() || b <= 0) return false;
            beats = a / b;
        }
    } catch (...) {
        return false;
    }
    return beats > 0;
}

// This list has to match the branches of play: a name found only here would parse and then render
// as silence, and one found only there would be refused by the parser.
bool knownInstrument(const std::string& name) {
    for (const char* n : {"bell", "marimba", "pluck", "pad", "bass", "kick", "snare", "hat"})
        if (name == n) return true;
    return false;
}

// One note of an instrument into the buffer at `start` seconds.
void play(Buffer& b, const std::string& inst, double start, double hold, double hz, double amp, Rng& rng) {
    // Each instrument layers a few tones or noise bursts, scaled by amp. The three drums ignore hz
    // and hold and use fixed pitches and lengths; only snare and hat draw from rng.
    if (inst == "bell") {
        Envelope e{0.004, 0.2, 0.45, 0.5, 0.6};
        b.fm(start, hold, hz, 3.5, 2.2, 0.3, amp * 0.8, e);
        b.tone(start, hold, hz, hz, Wave::Sine, amp * 0.5, e);
    } else if (inst == "marimba") {
        Envelope e{0.002, 0.05, 0.5, 0.25, 0.22};
        b.tone(start, hold, hz, hz, Wave::Sine, amp, e);
        // The strike: a short burst two octaves above the note, held for at most 0.08 seconds
        // however long the note is.
        b.fm(start, std::min(hold, 0.08), hz * 4, 1.0, 1.2, 0.0, amp * 0.25,
             Envelope{0.001, 0.03, 0.2, 0.05});
    } else if (inst == "pluck") {
        Envelope e{0.003, 0.12, 0.3, 0.12, 0.25};
        b.tone(start, hold, hz, hz, Wave::Saw, amp * 0.55, e);
        b.tone(start, hold, hz * 2, hz * 2, Wave::Sine, amp * 0.2, e);
    } else if (inst == "pad") {
        Envelope e{0.25, 0.3, 0.8, 0.5};
        // The two triangles are detuned by 0.3 % each way, so they beat slowly against each other.
        // At 440 Hz they lie near 438.7 and 441.3, about 2.6 beats a second.
        b.tone(start, hold, hz * 0.997, hz * 0.997, Wave::Triangle, amp * 0.5, e, 4.5, 0.002);
        b.tone(start, hold, hz * 1.003, hz * 1.003, Wave::Triangle, amp * 0.5, e, 5.0, 0.002);
    } else if (inst == "bass") {
        Envelope e{0.006, 0.12, 0.7, 0.08};
        b.tone(start, hold, hz, hz, Wave::Sine, amp, e);
        b.tone(start, hold, hz * 2, hz * 2, Wave::Triangle, amp * 0.25, e);
    } else if (inst == "kick") {
        b.tone(start, 0.02, 140, 48, Wave::Sine, amp, Envelope{0.001, 0.05, 0.8, 0.16, 0.08});
    } else if (inst == "snare") {
        b.noise(start, 0.02, 1800, 900, true, amp * 0.7, Envelope{0.001, 0.04, 0.6, 0.14, 0.07}, rng);
        b.tone(start, 0.02, 190, 170, Wave::Sine, amp * 0.5, Envelope{0.001, 0.03, 0.5, 0.08});
    } else if (inst == "hat") {
        b.noise(start, 0.005, 7000, 7000, true, amp * 0.5, Envelope{0.001, 0.01, 0.5, 0.04, 0.02}, rng);
    }
}

}  // namespace

double Score::beats() const {
    double n = 0;
    for (const auto& v : voices) n = std::max(n, v.length);
    return n;
}

// Fills score while reading, so after a false return it may hold part of the piece and only error
// is meaningful. Notes go to the voice declared last, and may spread over several lines.
bool parseScore(const std::string& text, Score& score, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    ScoreVoice* voice = nullptr;
    double barStart = 0;
    auto where = [&] { return "line " + std::to_string(lineNo) + ": "; };
    auto closeBar = [&]() -> bool {
        // An empty bar passes, so a line may open with a bar mark right after another one closed.
        // The tolerance absorbs rounding from lengths such as 1/3. A short opening bar gets no
        // exception: in meter 4, a mark after 3 beats is an error.
        double len = voice->length - barStart;
        if (len > 1e-9 && std::fabs(len - score.meter) > 1e-6) {
            error = where() + "bar of voice " + voice->name + " lasts " + std::to_string(len) + " beats";
            return false;
        }
        barStart = voice->length;
        return true;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;
        if (word == "tempo") {
            if (!(words >> score.tempo) || score.tempo < 20 || score.tempo > 400) {
                error = where() + "tempo needs a number of beats per minute";
                return false;
            }
        } else if (word == "meter") {
            if (!(words >> score.meter) || score.meter < 1 || score.meter > 16) {
                error = where() + "meter needs beats per bar";
                return false;
            }
        } else if (word == "voice") {
            ScoreVoice v;
            if (!(words >> v.name >> v.instrument >> v.volume) || !knownInstrument(v.instrument)) {
                error = where() + "voice needs: NAME INSTRUMENT VOLUME (a known instrument)";
                return false;
            }
            score.voices.push_back(v);
            // Taken anew after each push_back, because growing the vector can move the voices and
            // leave an older pointer dangling.
            voice = &score.voices.back();
            barStart = 0;
        } else {
            if (!voice) {
                error = where() + "notes before the first voice";
                return false;
            }
            // The first word was already consumed to look for a keyword, but here it is a note or
            // a bar mark, so the line is read again from its start. The clear is needed because a
            // one-word line leaves the stream at its end, where further reads fail.
            words.clear();
            words.str(line);
            while (words >> word) {
                if (word == "|") {
                    if (!closeBar()) return false;
                    continue;
                }
                std::string len;
                if (!(words >> len)) {
                    error = where() + "note " + word + " has no length";
                    return false;
                }
                ScoreNote note;
                // The voice's length so far is the new note's start. After notes of 1 and 1/2
                // beats, the next one starts at beat 1.5.
                note.beat = voice->length;
                if (!parseBeats(len, note.beats)) {
                    error = where() + "bad length " + len;
                    return false;
                }
                // A rest keeps an empty pitch list: it takes up time in the voice, but the
                // renderer finds nothing to play.
                if (word != "r") {
                    std::stringstream chord(word);
                    std::string p;
                    // "C4+E4+G4" becomes one note with three pitches that share its start and
                    // length.
                    while (std::getline(chord, p, '+')) {
                        double hz = 0;
                        // Drums take "x" for a hit; their pitch is their own.
                        bool drum = voice->instrument == "kick" || voice->instrument == "snare" ||
                                    voice->instrument == "hat";
                        // The 0 is still stored as a pitch, because the renderer plays once per
                        // entry and a hit without one would be silent.
                        if (p == "x" && drum)
                            hz = 0;
                        else if (drum) {
                            error = where() + "drum voices take x, not " + p;
                            return false;
                        } else if (!parsePitch(p, hz)) {
                            error = where() + "bad pitch " + p;
                            return false;
                        }
                        note.pitches.push_back(hz);
                    }
                }
                voice->length += note.beats;
                voice->notes.push_back(note);
            }
        }
    }
    if (score.voices.empty()) {
        error = "no voices";
        return false;
    }
    // All voices must be as long as the longest, since they share one loop. A shorter part has to
    // be filled up with rests.
    for (const auto& v : score.voices) {
        if (std::fabs(v.length - score.beats()) > 1e-6) {
            error = "voice " + v.name + " lasts " + std::to_string(v.length) + " beats, the piece " +
                    std::to_string(score.beats());
            return false;
        }
    }
    return true;
}

Buffer renderScore(const Score& score) {
    double beat = 60.0 / score.tempo;
    // The loop length comes from the beats and not from the rendered sound: 32 beats at tempo 120
    // last 16 seconds, whatever rings on after them.
    size_t loop = static_cast<size_t>(std::llround(score.beats() * beat * kSampleRate));
    Buffer b;
    // The fixed seed makes the drum noise the same on every run. All voices draw from this one
    // generator, so adding or moving a hit changes the noise of the hits rendered after it.
    Rng rng(0x5eed);
    for (const auto& v : score.voices) {
        for (const auto& n : v.notes) {
            for (double hz : n.pitches) {
                // A touch of legato: held notes overlap their successor slightly.
                play(b, v.instrument, n.beat * beat, n.beats * beat * 0.92, hz, v.volume, rng);
            }
        }
    }
    // Fold the tail that rings past the end back onto the start.
    if (b.samples.size() > loop) {
        // The modulo also handles a tail longer than the loop itself: with a loop of 100 samples,
        // sample 250 is added to sample 50.
        for (size_t i = loop; i < b.samples.size(); ++i) b.samples[i % loop] += b.samples[i];
    }
    // Cuts off the folded tail, or pads with silence when the sound ends before the loop does, as
    // after closing rests.
    b.samples.resize(loop, 0.0f);
    // Comes after the fold, so it works on the samples with the tail already mixed in.
    b.finish(0.8, false);
    return b;
}

}  // namespace assetgen
