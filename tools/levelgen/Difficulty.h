// How the difficulty knob d maps to the colour count and the budget, continuous between colour steps.
#pragma once

namespace levelgen {

// Colours a level gets from d alone (3 to 6): each extra colour makes chains rarer.
int colorsForDifficulty(double d);

// How far d has come through its colour step: 0 at the step's start, towards 1 at the next step.
double colorStepProgress(double d);

// Share of extra budget when the colours come from d: highest just past a colour step, paying back
// the colour just added, and falling to 1 at the next step, so that difficulty rises without a jump.
double colorStepBonus(double d, bool colorsFromDifficulty);

// Below 1 in the last colour step, down to 0.475 at d = 1: the hardest levels need a tighter budget
// than the plain slope gives (some are still won easily with six colours).
double topSqueeze(double d);

// Budget multiplier for the work a level's targets ask: falls with d, times the colour step bonus
// and the top squeeze.
double budgetFactor(double d, bool colorsFromDifficulty);

// Moves on top of the work: the slack every level has for the board's luck.
int spareMoves(double d);

}  // namespace levelgen
