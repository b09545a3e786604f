// The dump's fields of the chain being selected: its cells, the props it will fire, the new-prop hints.
#include <cmath>

#include "game/GameScene_Jelly.h"
#include "tools/sim/SimDump.h"

namespace velmora::sim {

namespace {

// The cell whose centre is nearest to a board position.
std::pair<int, int> cellAt(const GameScene_Jelly& g, const engine::Vec2& p) {
    return {static_cast<int>(std::lround((p.x - g.OriginX) / g.CellWidth)),
            static_cast<int>(std::lround((p.y - g.OriginY) / g.CellHeight))};
}

}  // namespace

void addLinkState(Json& out, const GameScene_Jelly& g) {
    Json chain = Json::array();
    for (const JellyMode* p : g.vecSelFruits) chain.push_back(Json::array({p->GetX(), p->GetY()}));
    out["chain"] = std::move(chain);

    Json previews = Json::array();
    for (const DaoJu_Jelly* d : g.vecNewDaoJu)
        previews.push_back(Json{{"x", d->DJX}, {"y", d->DJY}, {"dj", static_cast<int>(d->DJKind)}});
    out["previews"] = std::move(previews);

    Json hints = Json::array();
    for (const engine::Node* h : g.vecNewDJNodes) {
        auto [x, y] = cellAt(g, h->getPosition());
        hints.push_back(Json{{"x", x}, {"y", y}, {"dj", h->getTag()}});
    }
    out["hints"] = std::move(hints);
}

}  // namespace velmora::sim
