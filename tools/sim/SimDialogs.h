// Dialog and lifecycle steps of a run (button presses, the back key, background and foreground) and their
// dump fields.
#pragma once

#include <string>
#include <vector>

#include "tools/sim/SimDump.h"

class DialogFrame_Jelly;
namespace engine {
class Node;
}

namespace velmora::sim {

class SimSession;

// The dialogs in the running scene, in drawing order (topmost last).
std::vector<DialogFrame_Jelly*> openDialogs();

// Waits for the topmost dialog to stand still, touches the centre of its
// button name down and up through the touch dispatch, then runs until that
// dialog stands still or has gone (at most 5 s each). False with error set
// when no dialog is open or the topmost one has no such node.
bool pressDialogButton(SimSession& session, const std::string& name, std::string& error);
// Releases the back key, then runs one frame.
void releaseBackKey(SimSession& session);
// The application's background or foreground handler, then one frame.
void sendBackground(SimSession& session);
void sendForeground(SimSession& session);

// The class of node as written in the source ("PauseLayer_Jelly").
std::string classNameOf(const engine::Node& node);

// Adds `dialogs` ({class, z, children} each, topmost last) and `scene`.
void addScreenState(Json& out);

}  // namespace velmora::sim
