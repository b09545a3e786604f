// What the board grids hold besides a piece's colour, and the seconds the board's moves take.
#pragma once

namespace board {

// FruitMap values. A cell holding a piece that links holds its colour (FruitType_Jelly 1 to 10)
// or FT_DjMao; the rest is one of these.
constexpr int kNoCell = -10;       // no cell here (also HengLineMap and ShuLineMap: no fence read yet)
constexpr int kEmpty = -1;         // a playable cell without a piece, waiting to be filled
constexpr int kFromModeCell = 22;  // the from-mode piece: it moves only when a pass reaches it
constexpr int kIncoming = 99;      // a piece is on its way into the cell
constexpr int kFixed =
    101;  // nothing here links or falls: a wall, a block, a from-to piece, a still count-down piece
// While the layout row is read a cell holds its code + kLayoutCode, until population replaces it.
constexpr int kLayoutCode = 100;
// A path cell before population: it takes LevelColors[value - kPaintedCell] (path k is painted
// kPaintedCell + 1 + k; a path through a count-down cell kPaintedCell, the first colour).
constexpr int kPaintedCell = 1000;

// TurnCount while a mao piece has just been collected: the next new piece is a plain one, the
// one after it the next mao piece.
constexpr int kTurnCountMaoCollected = 99;

// Seconds of the board's moves.
constexpr float kFallStep = 0.07f;           // a piece falls or slides one cell
constexpr float kFallStepAfterWin = 0.05f;   // the same during the after-win bonus
constexpr float kPortalShrink = 0.04f;       // a falling piece shrinks into a portal entrance, then grows out
constexpr float kLandingSquashStep = 0.11f;  // each of the four steps of the squash a piece gives on landing
constexpr float kEntry = 0.09f;              // a new piece drops into its entry cell
constexpr float kEntryAfterWin = 0.06f;      // the same during the after-win bonus
constexpr float kPathSlide = 0.2f;           // a conveyor path carries a cell's layers to the next cell
constexpr float kPathJump = 0.07f;      // its shrink and its growth where the path jumps back to its start
constexpr float kWindowScroll = 1.2f;   // a tall board scrolls nine rows up
constexpr float kReshuffleSwap = 0.6f;  // two pieces of a reshuffle trade places

}  // namespace board
