// The difficulty curve of generated levels: colour steps and the budget that smooths them.
#include "Difficulty.h"

#include <algorithm>
#include <cmath>

namespace levelgen {

namespace {

// d at which the colour count rises by one.
constexpr double kColorSteps[] = {0.2, 0.55, 0.85};
constexpr int kFewestColors = 3;
// Extra budget just past a colour step, as a share of the budget there; it falls to none at the
// next step. Measured with the level bot: one more colour costs about this much budget.
constexpr double kStepBonus = 1.0;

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

double budgetFactor(double d, bool colorsFromDifficulty) {
    return (2.0 - 1.1 * d) * colorStepBonus(d, colorsFromDifficulty);
}

int spareMoves(double d) {
    return 5 - static_cast<int>(std::lround(2 * d));
}

}  // namespace levelgen
