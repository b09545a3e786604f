// The whole state of a set-up level as JSON (format in docs/sim.md).
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

class GameScene_Jelly;
namespace engine {
class Node;
class Store;
}  // namespace engine

namespace velmora::sim {

using Json = nlohmann::ordered_json;

// The game layer's level, board, targets, HUD and flags, the board node's
// children, and every key of the shared store.
Json dumpState(const GameScene_Jelly& game, int64_t seed);
// Every key of `store` and its value, in key order (the dump's "store").
Json dumpStore(const engine::Store& store);

// The file name a sprite, button or picture widget shows (without its
// folder); null for nodes that show no picture.
Json pictureOf(const engine::Node* node);
// The text of a label or text widget, or null.
Json textOf(const engine::Node* node);

// Adds chain, previews and hints of the chain being selected.
void addLinkState(Json& out, const GameScene_Jelly& game);

}  // namespace velmora::sim
