// Which chapter holds a level, and the stored current chapter checked against it.
#pragma once

#include <string>

// Chapters 1 to 5; the last one holds every level from 257 up.
constexpr int kChapterCount = 5;
// Levels a player can reach: chapter 5 ends at 350.
constexpr int kPlayableLevelCount = 350;

// The first absolute level of chapter (1, 65, 129, 193, 257); chapter 6
// gives 351, the end bound of chapter 5. 0 outside 1..6.
int chapterFirstLevel(int chapter);
// Levels in chapter: 64, 64, 64, 64, 94; 0 outside 1..5.
int chapterSize(int chapter);

// The chapter of an absolute level: BigLevelCount levels a chapter, the last
// chapter the rest (so the remapped levels above 450 are in chapter 5).
int chapterOfLevel(int level);
// "VelmoraCurrentBigLevel" when it is the chapter of level; otherwise (out of
// 1..5, or another chapter) the level's own chapter, with one log line. The
// key itself is left as it is.
int storedChapterOfLevel(int level);
// The label of an absolute level as chapter-level ("2-5" for level 69),
// the chapter from storedChapterOfLevel.
std::string chapterLevelText(int level);

// "VelmoraCurrentLevel" as the dialogs read it: 0 when absent, and 0 with
// one log line when it names no level of the tables, so nothing computed
// from it can overflow.
int storedCurrentLevel();
