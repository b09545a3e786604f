// Particle ".plist" files in the particle-designer keys the engine reads.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tools/assetgen/Generators.h"

namespace assetgen {

namespace {

using Entry = std::pair<std::string, double>;

// Builds two particle emitter descriptions and writes them as property lists into the "effect"
// folder. Each starts as the key and value list from base(), which add() changes or extends with
// the emitter's own numbers. plist() then turns the list into XML in list order, using this
// function for fractional values with four decimals, and Output::writeText stores the text.
std::string number(double v) {
    char buf[32];
    // snprintf cuts the text to the buffer; a value such as 260.0000 needs 8 of its 31 usable
    // characters.
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

// Keys and the texture name go into the XML unescaped, so they must not contain characters such as
// & or <.
std::string plist(const std::vector<Entry>& numbers, const std::string& texture) {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& e : numbers) {
        // These four keys are written as integers and the rest as reals: maxParticles 60 becomes
        // <integer>60</integer>, duration -1 becomes <real>-1.0000</real>. Another whole-number
        // key has to be added here.
        bool integer = e.first == "maxParticles" || e.first == "emitterType" ||
                       e.first == "blendFuncSource" || e.first == "blendFuncDestination";
        if (integer)
            s += "    <key>" + e.first + "</key>\n    <integer>" + std::to_string(int(e.second)) +
                 "</integer>\n";
        else
            s += "    <key>" + e.first + "</key>\n    <real>" + number(e.second) + "</real>\n";
    }
    // Only the picture's name is stored; the picture itself is made elsewhere.
    s += "    <key>textureFileName</key>\n    <string>" + texture + "</string>\n";
    s += "</dict>\n</plist>\n";
    return s;
}

// Shared defaults: gravity emitter, additive blending, no rotation.
std::vector<Entry> base() {
    // An emitter that leaves one of these keys out of its own list gets the value here. The keys
    // also come first in the written file, since add() changes them in place.
    return {{"emitterType", 0},
            {"blendFuncSource", 770},
            {"blendFuncDestination", 1},
            {"sourcePositionx", 0},
            {"sourcePositiony", 0},
            {"rotationStart", 0},
            {"rotationStartVariance", 0},
            {"rotationEnd", 0},
            {"rotationEndVariance", 0},
            {"radialAcceleration", 0},
            {"radialAccelVariance", 0},
            {"tangentialAcceleration", 0},
            {"tangentialAccelVariance", 0}};
}

// Adds keys; a key already present takes the new value in place.
void add(std::vector<Entry>& v, std::initializer_list<Entry> more) {
    // The last value given for a key wins, even within one list, because an appended entry is
    // found by the next search. For example, rotationEnd goes from 0 to 180 in its place, while
    // maxParticles is appended.
    for (const Entry& e : more) {
        bool found = false;
        for (Entry& old : v) {
            if (old.first == e.first) {
                old.second = e.second;
                found = true;
            }
        }
        if (!found) v.push_back(e);
    }
}

}  // namespace

void generateParticles(Output& out) {
    // A new prop flying to its piece: a tight, endless comet of sparkles (the game moves and removes it).
    std::vector<Entry> fly = base();
    // At 80 particles a second living 0.45 s, about 36 are alive at once; even at the longest life
    // of 0.6 s it is 48, below the limit of 60, so the stream does not stall. The angle of 90 plus
    // or minus 180 covers the full circle, and a speed of 30 carries a sparkle only about 13.5
    // units, which keeps the comet tight. Alpha runs from 1 to 0, so sparkles fade out.
    add(fly, {{"maxParticles", 60},
              {"duration", -1},
              {"emissionRate", 80},
              {"particleLifespan", 0.45},
              {"particleLifespanVariance", 0.15},
              {"angle", 90},
              {"angleVariance", 180},
              {"speed", 30},
              {"speedVariance", 15},
              {"gravityx", 0},
              {"gravityy", 0},
              {"sourcePositionVariancex", 6},
              {"sourcePositionVariancey", 6},
              {"startParticleSize", 34},
              {"startParticleSizeVariance", 8},
              {"finishParticleSize", 6},
              {"finishParticleSizeVariance", 2},
              {"startColorRed", 1.0},
              {"startColorGreen", 0.92},
              {"startColorBlue", 0.55},
              {"startColorAlpha", 1.0},
              {"startColorVarianceRed", 0},
              {"startColorVarianceGreen", 0.08},
              {"startColorVarianceBlue", 0.2},
              {"startColorVarianceAlpha", 0},
              {"finishColorRed", 1.0},
              {"finishColorGreen", 0.55},
              {"finishColorBlue", 0.8},
              {"finishColorAlpha", 0},
              {"finishColorVarianceRed", 0},
              {"finishColorVarianceGreen", 0.1},
              {"finishColorVarianceBlue", 0.1},
              {"finishColorVarianceAlpha", 0},
              {"rotationEnd", 180}});
    out.writeText("effect", "particle_tongshexiaochu_fly.plist", plist(fly, "fx_spark.png"));

    // A star's landing on the won dialog: one burst of golden stars that fall away. The dialog
    // shows it mirrored (scale -1), so gravity points up in the file to pull down on screen.
    std::vector<Entry> win = base();
    // 400 particles a second for 0.1 s make exactly the 40 allowed; change the three numbers
    // together. The shortest life is 0.6 s, so the whole burst is out before its first star
    // disappears, and the longest is 1.2 s. Over an average life of 0.9 s the gravity of 260
    // shifts a star by about 105 units (half of 260 times 0.81). The variances on rotation give
    // each star its own starting angle and spin.
    add(win, {{"maxParticles", 40},
              {"duration", 0.1},
              {"emissionRate", 400},
              {"particleLifespan", 0.9},
              {"particleLifespanVariance", 0.3},
              {"angle", 90},
              {"angleVariance", 180},
              {"speed", 180},
              {"speedVariance", 60},
              {"gravityx", 0},
              {"gravityy", 260},
              {"sourcePositionVariancex", 10},
              {"sourcePositionVariancey", 10},
              {"startParticleSize", 26},
              {"startParticleSizeVariance", 8},
              {"finishParticleSize", 8},
              {"finishParticleSizeVariance", 4},
              {"startColorRed", 1.0},
              {"startColorGreen", 0.9},
              {"startColorBlue", 0.4},
              {"startColorAlpha", 1.0},
              {"startColorVarianceRed", 0},
              {"startColorVarianceGreen", 0.1},
              {"startColorVarianceBlue", 0.2},
              {"startColorVarianceAlpha", 0},
              {"finishColorRed", 1.0},
              {"finishColorGreen", 0.7},
              {"finishColorBlue", 0.3},
              {"finishColorAlpha", 0},
              {"finishColorVarianceRed", 0},
              {"finishColorVarianceGreen", 0},
              {"finishColorVarianceBlue", 0},
              {"finishColorVarianceAlpha", 0},
              {"rotationStartVariance", 180},
              {"rotationEnd", 360},
              {"rotationEndVariance", 90}});
    out.writeText("effect", "win_particle_xingxing.plist", plist(win, "fx_star.png"));
}

}  // namespace assetgen
