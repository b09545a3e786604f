// The whole printed state of a run: the board's dump, the screen, the events and whether a turn stuck.
#include "tools/sim/SimState.h"

#include "engine/store/Store.h"
#include "tools/sim/SimDialogs.h"
#include "tools/sim/SimNodes.h"
#include "tools/sim/SimSession.h"

namespace velmora::sim {

Json runState(const SimSession& session, int64_t seed, bool stuck, bool withNodes) {
    // A level left for another screen has no board to show.
    Json state =
        session.game()
            ? dumpState(*session.game(), seed)
            : Json{{"level", session.level()}, {"seed", seed}, {"store", dumpStore(engine::Store::shared())}};
    addScreenState(state);
    if (withNodes) state["nodes"] = dumpNodes();
    state["events"] = session.events().events();
    state["resultReports"] = session.events().resultReports();
    state["stuck"] = stuck;
    return state;
}

}  // namespace velmora::sim
