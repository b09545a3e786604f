// The bot's plot: win rate and stars per level against the designed difficulty, chapter bounds marked.
#include "tools/sim/SimReport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/io/PngWriter.h"
#include "tools/sim/SimBot.h"

namespace velmora::sim {

namespace {

// Paints the level summaries into an RGBA pixel buffer and writes it out as a PNG. writeReport
// sizes the canvas from the number of levels, then paints from back to front: grid, bars with
// chapter marks, the two curves and the axes. Pixels are overwritten, not blended, so the order of
// the calls decides what stays visible. Rows count downwards, so yOf turns each value over before
// it is drawn.
struct Colour {
    uint8_t r, g, b;
};

constexpr Colour kBackground{255, 255, 255};
constexpr Colour kGrid{225, 225, 225};
constexpr Colour kAxis{120, 120, 120};
constexpr Colour kChapter{200, 40, 40};
constexpr Colour kWinRate{160, 195, 240};
constexpr Colour kStars{230, 120, 20};
constexpr Colour kDesigned{30, 30, 30};

constexpr int kMargin = 20;
constexpr int kPlotHeight = 360;
constexpr int kMostColumnWidth = 12;

class Canvas {
public:
    Canvas(int width, int height)
        : w_(width), h_(height), rgba_(static_cast<std::size_t>(width * height) * 4) {
        fill(0, 0, width, height, kBackground);
    }
    void dot(int x, int y, Colour c) {
        // Clips here so that fill and line need no checks of their own; without it a point off the
        // canvas would write outside rgba_.
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        uint8_t* p = &rgba_[(static_cast<std::size_t>(y) * w_ + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = 255;
    }
    // x1 and y1 are left out, so a fill with equal ends paints nothing.
    void fill(int x0, int y0, int x1, int y1, Colour c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) dot(x, y, c);
    }
    // A line two pixels thick.
    void line(int x0, int y0, int x1, int y1, Colour c) {
        // One step per pixel of the longer side leaves no gaps: (0,0) to (6,3) takes 6 steps and
        // passes (2,1). Equal ends give 0 steps and a single point, hence the guard against
        // dividing by zero.
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= steps; ++i) {
            const double t = steps ? static_cast<double>(i) / steps : 0;
            const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
            const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
            dot(x, y, c);
            dot(x, y + 1, c);
        }
    }
    bool save(const std::string& path, std::string& error) const {
        return engine::writePngFile(path, w_, h_, rgba_, &error);
    }

private:
    int w_, h_;
    std::vector<uint8_t> rgba_;
};

}  // namespace

bool writeReport(const std::string& path, const std::vector<LevelSummary>& levels, std::string& error) {
    // At least 1, so an empty list does not divide by zero and still yields a plot with its grid
    // and axes.
    const int n = std::max<int>(1, static_cast<int>(levels.size()));
    // 50 levels would get 24 pixels each and are held to 12; 352 get 3; 1000 would get 1 and are
    // raised to 2, which widens the picture instead.
    const int column = std::clamp(1200 / n, 2, kMostColumnWidth);
    const int width = n * column + 2 * kMargin, height = kPlotHeight + 2 * kMargin;
    Canvas canvas(width, height);
    auto yOf = [&](double v) {
        // With the margin of 20 and height of 360, 1 lands on row 20, 0.5 on row 200 and 0 on row
        // 380. Values outside 0 to 1 are drawn at the edge.
        return kMargin + static_cast<int>(std::lround((1.0 - std::clamp(v, 0.0, 1.0)) * kPlotHeight));
    };
    for (int q = 1; q < 4; ++q) canvas.fill(kMargin, yOf(q / 4.0), width - kMargin, yOf(q / 4.0) + 1, kGrid);

    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        const int x = kMargin + i * column;
        const LevelSummary& s = levels[static_cast<std::size_t>(i)];
        // One pixel less than the column leaves a gap between bars.
        canvas.fill(x, yOf(s.winRate), x + std::max(1, column - 1), yOf(0), kWinRate);
        if (i > 0 && s.chapter != levels[static_cast<std::size_t>(i - 1)].chapter)
            for (int y = kMargin; y < kMargin + kPlotHeight; y += 6)
                canvas.fill(x - 1, y, x + 1, y + 3, kChapter);
    }
    auto curve = [&](auto value, Colour c) {
        for (int i = 1; i < static_cast<int>(levels.size()); ++i) {
            const LevelSummary& a = levels[static_cast<std::size_t>(i - 1)];
            const LevelSummary& b = levels[static_cast<std::size_t>(i)];
            // A negative value breaks the curve: the segments on both sides of that level are left
            // out.
            if (value(a) < 0 || value(b) < 0) continue;
            canvas.line(kMargin + (i - 1) * column + column / 2, yOf(value(a)),
                        kMargin + i * column + column / 2, yOf(value(b)), c);
        }
    };
    curve([](const LevelSummary& s) { return s.designed; }, kDesigned);
    curve([](const LevelSummary& s) { return s.meanStars / 3.0; }, kStars);
    canvas.fill(kMargin, yOf(0), width - kMargin, yOf(0) + 1, kAxis);
    canvas.fill(kMargin - 1, kMargin, kMargin, yOf(0), kAxis);
    return canvas.save(path, error);
}

}  // namespace velmora::sim
