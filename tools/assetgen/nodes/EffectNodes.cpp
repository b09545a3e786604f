// Effect node files: one-shot bursts that end, idle loops that repeat seamlessly.
#include <cmath>
#include <string>

#include "tools/assetgen/Generators.h"
#include "tools/assetgen/nodes/NodeJson.h"

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
const char* const kFolder = "effect";

struct Rgb {
    int r, g, b;
};

const Rgb kRed{240, 72, 84}, kOrange{255, 150, 44}, kBlue{72, 142, 255}, kGreen{96, 204, 84},
    kPurple{178, 96, 224}, kYellow{255, 214, 64}, kPink{255, 118, 190}, kWhite{255, 255, 255},
    kIce{170, 225, 255}, kMud{150, 104, 64}, kJelly{255, 140, 200}, kHoney{255, 186, 60}, kChoco{120, 72, 44};

Json xy(double x, double y) {
    return Json::array({x, y});
}

// Scales below are chosen for a 64-unit glow and a 32-unit spark; these turn them into
// factors of the pictures as drawn.
double unit(const std::string& picture) {
    if (picture == "fx_glow.png") return 64.0 / 96.0;
    if (picture == "fx_spark.png") return 32.0 / 48.0;
    return 1.0;
}

// One effect file under construction: its root, its timeline, and helpers that add animated parts.
class Fx {
public:
    explicit Fx(int duration) : root_("Node", "root"), t_(duration) {}

    Nd& root() { return root_; }
    Timeline& t() { return t_; }
    int end() const { return t_.duration(); }

    // A picture that grows from s0 to s1 while fading from a0 to 0, between frames f0 and f1.
    void burst(const std::string& name, const std::string& pic, Rgb c, int f0, int f1, double s0, double s1,
               int a0 = 255, int z = 0) {
        s0 *= unit(pic);
        s1 *= unit(pic);
        root_.add(sprite(name, pic, 0, 0).color(c.r, c.g, c.b).scale(s0).opacity(0).z(z));
        t_.key(name, "opacity", 0, 0).key(name, "opacity", f0, a0).key(name, "opacity", f1, 0);
        t_.key(name, "scale", f0, xy(s0, s0), "out").key(name, "scale", f1, xy(s1, s1));
    }

    // count pictures flying outward from the centre over [f0, f1], turning as they go.
    void spray(const std::string& prefix, const std::string& pic, Rgb c, int count, int f0, int f1,
               double dist, double s, double turn = 0, int z = 1) {
        s *= unit(pic);
        for (int i = 0; i < count; ++i) {
            std::string n = prefix + std::to_string(i + 1);
            double a = turn + 2 * kPi * i / count;
            double d = dist * (0.8 + 0.2 * ((i * 7) % 5) / 4.0);
            root_.add(sprite(n, pic, 0, 0).color(c.r, c.g, c.b).scale(s).opacity(0).z(z));
            t_.key(n, "opacity", 0, 0)
                .key(n, "opacity", f0, 255)
                .key(n, "opacity", (f0 + 2 * f1) / 3, 220)
                .key(n, "opacity", f1, 0);
            t_.key(n, "position", f0, xy(0, 0), "out")
                .key(n, "position", f1, xy(d * std::cos(a), d * std::sin(a)));
            t_.key(n, "rotation", f0, 0).key(n, "rotation", f1, 180 + 40 * i);
            t_.key(n, "scale", f0, xy(s, s)).key(n, "scale", f1, xy(s * 0.5, s * 0.5));
        }
    }

    // A looping breath: scale and opacity go lo -> hi -> lo over the whole timeline.
    void breathe(const std::string& name, const std::string& pic, Rgb c, double sLo, double sHi, int aLo,
                 int aHi, double rotation = 0, int z = 0) {
        sLo *= unit(pic);
        sHi *= unit(pic);
        root_.add(
            sprite(name, pic, 0, 0).color(c.r, c.g, c.b).scale(sLo).opacity(aLo).rotation(rotation).z(z));
        int mid = end() / 2;
        t_.key(name, "scale", 0, xy(sLo, sLo), "inout")
            .key(name, "scale", mid, xy(sHi, sHi), "inout")
            .key(name, "scale", end(), xy(sLo, sLo));
        t_.key(name, "opacity", 0, aLo, "inout")
            .key(name, "opacity", mid, aHi, "inout")
            .key(name, "opacity", end(), aLo);
    }

    // A picture turning one full circle per loop.
    void spin(const std::string& name, const std::string& pic, Rgb c, double s, int opacity, int z = 0,
              bool clockwise = true) {
        s *= unit(pic);
        root_.add(sprite(name, pic, 0, 0).color(c.r, c.g, c.b).scale(s).opacity(opacity).z(z));
        t_.key(name, "rotation", 0, 0).key(name, "rotation", end(), clockwise ? 360 : -360);
    }

    void write(Output& out, const std::string& file) { writeNodeFile(out, kFolder, file, root_, &t_); }

private:
    Nd root_;
    Timeline t_;
};

// Selection: a bold white ring edged dark snaps on and stays while the piece is in the chain (white
// reads on every fruit, a ring of the fruit's own colour merges with it); a flash of the fruit's
// colour fades at once, so the fruit keeps its look under the ring.
void selection(Output& out, const std::string& file, Rgb c) {
    Fx fx(24);
    fx.burst("glow", "fx_glow.png", c, 0, 12, 0.6, 1.5, 160);
    fx.root().add(sprite("ring", "fx_select.png", 0, 0).scale(1.3).opacity(0).z(1));
    fx.t().key("ring", "opacity", 0, 0).key("ring", "opacity", 6, 255).key("ring", "opacity", 24, 255);
    fx.t().key("ring", "scale", 0, xy(1.3, 1.3), "out").key("ring", "scale", 10, xy(0.84, 0.84));
    fx.t().key("ring", "scale", 16, xy(0.9, 0.9)).key("ring", "scale", 24, xy(0.88, 0.88));
    fx.write(out, file);
}

// Clear of one piece: flash, ring and a spray of jelly drops in the piece's colour.
void pieceClear(Output& out, const std::string& file, Rgb c) {
    Fx fx(30);
    fx.burst("flash", "fx_glow.png", c, 0, 14, 0.8, 2.2, 255);
    fx.burst("ring", "fx_ring.png", c, 2, 22, 0.4, 1.6, 230, 1);
    fx.spray("drop", "efx_drop.png", c, 6, 0, 28, 70, 1.0, 0.3, 2);
    fx.spray("spark", "fx_spark.png", kWhite, 4, 4, 24, 50, 0.8, 1.0, 3);
    fx.write(out, file);
}

// Line blast along the column; the game turns it by 90 degrees for a row.
void lineBlast(Output& out, const std::string& file, Rgb c) {
    Fx fx(36);
    // The beam picture lies along x (256 by 48); turned upright and stretched it spans any column.
    fx.root().add(
        sprite("beam", "fx_beam.png", 0, 0).rotation(90).color(c.r, c.g, c.b).scale(0.8, 0.13).opacity(0));
    fx.t()
        .key("beam", "opacity", 0, 0)
        .key("beam", "opacity", 4, 255)
        .key("beam", "opacity", 24, 220)
        .key("beam", "opacity", 36, 0);
    fx.t()
        .key("beam", "scale", 0, xy(0.8, 0.13), "out")
        .key("beam", "scale", 8, xy(4.8, 1.07))
        .key("beam", "scale", 36, xy(4.8, 0.2));
    fx.root().add(sprite("core", "fx_beam.png", 0, 0).rotation(90).scale(4.8, 0.33).opacity(0).z(1));
    fx.t().key("core", "opacity", 0, 0).key("core", "opacity", 6, 255).key("core", "opacity", 30, 0);
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 3; ++i) {
            std::string n = std::string(side ? "up" : "down") + std::to_string(i + 1);
            double dir = side ? 1 : -1;
            fx.root().add(sprite(n, "fx_spark.png", 0, 0)
                              .opacity(0)
                              .scale((1.2 - 0.25 * i) * unit("fx_spark.png"))
                              .z(2));
            int f0 = 2 + 3 * i;
            fx.t().key(n, "opacity", 0, 0).key(n, "opacity", f0, 255).key(n, "opacity", 34, 0);
            fx.t().key(n, "position", f0, xy(0, 0), "in").key(n, "position", 34, xy(0, dir * 560));
        }
    }
    fx.burst("flash", "fx_glow.png", c, 0, 16, 0.8, 2.0, 255, 3);
    fx.write(out, file);
}

// A prop appearing on a piece: the mark grows in with a flash.
void propCreate(Output& out, const std::string& file, const std::string& mark, double rotation, Rgb c) {
    Fx fx(30);
    fx.burst("flash", "fx_glow.png", c, 0, 18, 0.5, 2.0, 255);
    fx.burst("ring", "fx_ring.png", kWhite, 4, 24, 0.3, 1.3, 255, 1);
    if (!mark.empty()) {
        fx.root().add(sprite("mark", mark, 0, 0).rotation(rotation).scale(0).z(2));
        fx.t()
            .key("mark", "scale", 0, xy(0, 0))
            .key("mark", "scale", 12, xy(1.25, 1.25), "out")
            .key("mark", "scale", 20, xy(0.9, 0.9))
            .key("mark", "scale", 30, xy(1, 1));
    }
    fx.spray("spark", "fx_spark.png", kWhite, 6, 2, 26, 46, 0.7, 0.5, 3);
    fx.write(out, file);
}

// Idle mark of a line prop: a bold outlined double arrow breathing along its axis over a faint glow.
void lineIdle(Output& out, const std::string& file, double rotation) {
    Fx fx(60);
    fx.breathe("glow", "fx_glow.png", kWhite, 0.8, 1.0, 30, 70);
    fx.root().add(sprite("arrows", "efx_arrows.png", 0, 0).rotation(rotation).z(1));
    fx.t()
        .key("arrows", "scale", 0, xy(0.86, 0.9), "inout")
        .key("arrows", "scale", 30, xy(1.0, 0.95), "inout")
        .key("arrows", "scale", 60, xy(0.86, 0.9));
    fx.write(out, file);
}

// Idle mark of the area prop: a bold honey starburst ring turning over the fruit.
void areaIdle(Output& out, const std::string& file) {
    Fx fx(60);
    fx.breathe("glow", "fx_glow.png", kHoney, 0.9, 1.1, 40, 90);
    fx.spin("ring", "efx_earn_star.png", kHoney, 0.56, 255, 1);
    fx.write(out, file);
}

// 3x3 blast: burst rays, a bright flash and smoke puffs over the eight neighbours.
void areaBlast(Output& out) {
    Fx fx(40);
    fx.burst("flash", "fx_glow.png", kYellow, 0, 16, 1.0, 3.6, 255);
    fx.burst("rays", "fx_burst.png", kWhite, 0, 26, 0.4, 1.8, 255, 1);
    fx.spin("turn", "fx_burst.png", kHoney, 1.2, 0, 0);
    fx.t().key("turn", "opacity", 0, 0).key("turn", "opacity", 6, 180).key("turn", "opacity", 30, 0);
    fx.spray("smoke", "efx_smoke.png", {255, 236, 200}, 8, 4, 38, 70, 1.3, 0.4, 2);
    fx.write(out, "play_effect_baozha_3x3.csb");
}

// Same-colour prop: a rainbow charge up to frame 28, where the clear of the colour starts, then a burst.
void sameColour(Output& out) {
    Fx fx(44);
    const Rgb ring[6] = {kRed, kOrange, kYellow, kGreen, kBlue, kPurple};
    for (int i = 0; i < 6; ++i) {
        std::string n = "orb" + std::to_string(i + 1);
        double a = 2 * kPi * i / 6;
        fx.root().add(sprite(n, "fx_glow.png", 40 * std::cos(a), 40 * std::sin(a))
                          .color(ring[i].r, ring[i].g, ring[i].b)
                          .scale(0.5 * unit("fx_glow.png"))
                          .z(1));
        double a2 = a + kPi;
        fx.t()
            .key(n, "position", 0, xy(40 * std::cos(a), 40 * std::sin(a)), "in")
            .key(n, "position", 14, xy(30 * std::cos(a + kPi / 2), 30 * std::sin(a + kPi / 2)), "in")
            .key(n, "position", 28, xy(6 * std::cos(a2), 6 * std::sin(a2)));
        fx.t().key(n, "opacity", 0, 255).key(n, "opacity", 28, 255).key(n, "opacity", 32, 0);
    }
    const double g = unit("fx_glow.png");
    fx.root().add(sprite("core", "fx_glow.png", 0, 0).scale(0.4 * g).opacity(120));
    fx.t()
        .key("core", "scale", 0, xy(0.4 * g, 0.4 * g), "in")
        .key("core", "scale", 28, xy(1.4 * g, 1.4 * g))
        .key("core", "scale", 44, xy(3.2 * g, 3.2 * g));
    fx.t().key("core", "opacity", 0, 120).key("core", "opacity", 28, 255).key("core", "opacity", 44, 0);
    fx.burst("ring", "fx_ring.png", kWhite, 28, 44, 0.6, 2.6, 255, 2);
    fx.spray("star", "fx_star.png", kWhite, 8, 28, 44, 110, 0.8, 0.2, 3);
    fx.write(out, "play_effect_same_01.csb");
}

// Each piece reached by the same-colour clear twinkles.
void sameColourPiece(Output& out) {
    Fx fx(26);
    fx.burst("glow", "fx_glow.png", {255, 250, 220}, 0, 24, 0.6, 1.6, 255);
    fx.root().add(sprite("star", "fx_star.png", 0, 0).scale(0));
    fx.t()
        .key("star", "scale", 0, xy(0, 0))
        .key("star", "scale", 8, xy(1.2, 1.2), "out")
        .key("star", "scale", 26, xy(0.2, 0.2));
    fx.t().key("star", "rotation", 0, 0).key("star", "rotation", 26, 144);
    fx.t().key("star", "opacity", 0, 255).key("star", "opacity", 18, 255).key("star", "opacity", 26, 0);
    fx.write(out, "play_effect_same_02.csb");
}

// Link line between two chain pieces; a light runs along it.
void linkLine(Output& out) {
    Fx fx(30);
    // The 64-unit link picture stretched to a diagonal cell step (85); the game scales straight steps by 0.7.
    // A bold warm band; the pieces it joins cover its ends, the part between them stays plain.
    fx.root().add(sprite("line", "fx_link.png", 0, 0).anchor(0, 0.5).scale(1.33, 1.0).color(255, 96, 160));
    fx.root().add(sprite("runner", "fx_spark.png", 0, 0).scale(0.6 * unit("fx_spark.png")).z(1));
    fx.t().key("runner", "position", 0, xy(0, 0)).key("runner", "position", 30, xy(85, 0));
    fx.t()
        .key("runner", "opacity", 0, 0)
        .key("runner", "opacity", 6, 255)
        .key("runner", "opacity", 24, 255)
        .key("runner", "opacity", 30, 0);
    fx.write(out, "play_effect_xiexian.csb");
}

// Portal marker, looping for the whole level.
void portal(Output& out) {
    Fx fx(90);
    fx.breathe("swirl", "fx_portal.png", {150, 220, 255}, 0.85, 1.0, 190, 255, 0, 1);
    fx.breathe("glow", "fx_glow.png", {120, 180, 255}, 0.9, 1.2, 110, 190);
    fx.write(out, "play_effect_chuansongmen.csb");
}

// Hint on a chain position where a prop will be earned: a badge wider than the fruit on it, with
// arrows for a line prop and points for an area or colour prop.
void earnHint(Output& out, const std::string& file, bool line) {
    Fx fx(40);
    if (line) {
        fx.breathe("mark", "efx_earn_line.png", {255, 222, 60}, 0.86, 0.94, 230, 255);
    } else {
        fx.spin("mark", "efx_earn_star.png", {255, 140, 70}, 0.9, 255);
    }
    fx.write(out, file);
}

// Highlight of a cell a prop of the chain will reach: bold golden brackets.
void reachHint(Output& out) {
    Fx fx(40);
    fx.breathe("frame", "efx_hint.png", {255, 196, 40}, 0.97, 1.04, 210, 255);
    fx.write(out, "play_effect_teshulianxian_tishi.csb");
}

void iceCrack(Output& out, const std::string& file, int duration, bool full) {
    Fx fx(duration);
    fx.burst("flash", "fx_glow.png", kIce, 0, duration / 2, 0.8, 1.8, 230);
    fx.spray("shard", "fx_shard.png", kIce, full ? 8 : 5, 0, duration - 2, full ? 80 : 55, 1.0, 0.2, 1);
    if (full) fx.burst("ring", "fx_ring.png", kIce, 2, duration - 4, 0.4, 1.5, 255, 2);
    fx.write(out, file);
}

void rubble(Output& out, const std::string& file, Rgb c, bool full) {
    Fx fx(30);
    fx.spray("puff", "efx_smoke.png", {210, 180, 150}, full ? 6 : 4, 0, 28, full ? 50 : 36, 1.1, 0.5);
    fx.spray("chip", "fx_shard.png", c, full ? 6 : 4, 0, 26, full ? 70 : 48, 0.9, 0.1, 1);
    fx.write(out, file);
}

void splash(Output& out, const std::string& file, Rgb c, bool full) {
    Fx fx(30);
    fx.burst("flash", "fx_glow.png", c, 0, 14, 0.8, full ? 2.0 : 1.5, 230);
    fx.spray("drop", "efx_drop.png", c, full ? 8 : 5, 0, 28, full ? 66 : 44, 0.9, 0.4, 1);
    fx.write(out, file);
}

}  // namespace

void generateEffectNodeFiles(Output& out) {
    struct Colour {
        const char* name;
        Rgb rgb;
    };
    const Colour selections[6] = {{"red", kRed},     {"orange", kOrange}, {"blue", kBlue},
                                  {"green", kGreen}, {"purple", kPurple}, {"yellow", kYellow}};
    for (const Colour& c : selections) {
        selection(out, std::string("play_effect_xuanze_") + c.name + ".csb", c.rgb);
        pieceClear(out, std::string("play_effect_yuansuxiaochu_") + c.name + ".csb", c.rgb);
    }
    // Colour 2 uses the pink line blast.
    const Colour blasts[6] = {{"red", kRed},     {"pink", kPink},     {"blue", kBlue},
                              {"green", kGreen}, {"purple", kPurple}, {"yellow", kYellow}};
    for (const Colour& c : blasts)
        lineBlast(out, std::string("play_effect_shubaozha_") + c.name + ".csb", c.rgb);

    propCreate(out, "play_effect_hengbaozha_shengcheng.csb", "efx_arrows.png", 0, kYellow);
    propCreate(out, "play_effect_shubaozha_shengcheng.csb", "efx_arrows.png", 90, kYellow);
    propCreate(out, "play_effect_fanweibaozha_shengcheng.csb", "", 0, kHoney);
    lineIdle(out, "play_effect_hengbaozha_xunhuan_daiji.csb", 0);
    lineIdle(out, "play_effect_shubaozha_xunhuan_daiji.csb", 90);
    areaIdle(out, "play_effect_fanweibaozha_xunhuan_daiji.csb");
    areaBlast(out);
    sameColour(out);
    sameColourPiece(out);
    linkLine(out);
    portal(out);
    earnHint(out, "play_effect_tishishengcheng01.csb", true);
    earnHint(out, "play_effect_tishishengcheng02.csb", false);
    reachHint(out);
    iceCrack(out, "play_effect_ice_1.csb", 30, false);
    iceCrack(out, "play_effect_ice_xiaochu.csb", 36, true);
    rubble(out, "play_effect_move_stone_1.csb", kMud, true);
    rubble(out, "play_effect_move_stone_2.csb", kMud, false);
    splash(out, "play_effect_jelly1.csb", kJelly, true);
    splash(out, "play_effect_jelly2.csb", kJelly, false);
    splash(out, "play_effect_bangbangtang.csb", kHoney, true);
    rubble(out, "play_effect_Chocolate1.csb", kChoco, true);
}

}  // namespace assetgen
