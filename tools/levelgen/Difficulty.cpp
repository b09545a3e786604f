// The difficulty curve of generated levels: colour steps and the budget that smooths them.
#include "Difficulty.h"

#include <algorithm>
#include <cmath>

namespace levelgen {

namespace {

constexpr double kTopStep = 0.85;  // the last colour step, where the top squeeze starts
// d at which the colour count rises by one.
constexpr double kColorSteps[] = {0.2, 0.55, kTopStep};
constexpr int kFewestColors = 3;
// Extra budget just past a colour step, as a share of the budget there; it falls to none at the
// next step. Measured with the level bot: one more colour costs about this much budget.
constexpr double kStepBonus = 1.0;
constexpr double kTopSqueezePerD = 3.5;  // budget share taken per unit of d past the last step

}  // namespace

int colorsForDifficulty(double d) {
    int colors = kFewestColors;
    for (double step : kColorSteps) colors += d >= step ? 1 : 0;
    return colors;
}

double colorStepProgress(double d) {
    double lo = 0, hi = 1;
    for (double step : kColorSteps) {
        if (d >= step)
            lo = step;
        else {
            hi = step;
            break;
        }
    }
    return std::clamp((d - lo) / (hi - lo), 0.0, 1.0);
}

double colorStepBonus(double d, bool colorsFromDifficulty) {
    if (!colorsFromDifficulty || d < kColorSteps[0]) return 1;
    return 1 + kStepBonus * (1 - colorStepProgress(d));
}

double topSqueeze(double d) {
    return 1 - kTopSqueezePerD * std::max(0.0, d - kTopStep);
}

double budgetFactor(double d, bool colorsFromDifficulty) {
    return (2.0 - 1.1 * d) * topSqueeze(d) * colorStepBonus(d, colorsFromDifficulty);
}

int spareMoves(double d) {
    return 5 - static_cast<int>(std::lround(2 * d));
}

}  // namespace levelgen
