// The result of a play checked against what the player saw: the dialog, the stored stars, the reports.
#pragma once

#include <string>

namespace velmora::sim {

class SimSession;

// What is wrong with the result of the session's play so far; empty when
// nothing is. The play's store must have started without its level's star
// key (as a soak play's fresh store does). Checked:
//   - at most one result report (the four-argument "SetUmengWin") per play,
//     none before the result, and it matches the result (1 won, 0 failed);
//   - blWin never stands with the failed or the video dialog open;
//   - a won play has its stars and the next level's unlock stored from the
//     moment blWin is set, and the won dialog opens only on a won play, with
//     the play's stars stored;
//   - a failed play shows the failed dialog and stores no stars;
//   - a settled board in play still has budget (an empty budget ends it).
std::string describeResultFaults(const SimSession& session);

}  // namespace velmora::sim
