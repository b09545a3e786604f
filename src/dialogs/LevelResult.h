// What the result dialogs share: the best score of the level played and its chapter-level label.
#pragma once

namespace engine {
class Node;
}

// The stored score of level, written as its best score too when it beats it.
int keepBestScore(int level);

// What a won play of level leaves behind besides its score and stars: the
// best score kept, and level + 1 open when it was locked.
void recordWonLevel(int level);

// The text node "lbLevel" below root shows the current level as
// chapter-level ("2-6"); nothing when there is no such node.
void showChapterLevel(engine::Node* root);
