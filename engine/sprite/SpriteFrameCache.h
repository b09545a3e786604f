// The process-wide table of named sprite frames, filled from ".plist" sheets.
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/base/Ref.h"
#include "engine/sprite/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();
    // Drops every frame and every loaded sheet (tests).
    static void reset();

    // Loads a sheet by file name (its texture through the texture cache) and
    // adds its frames; a sheet already loaded is not read again. False (and
    // logged) when the sheet cannot be read.
    bool addSpriteFramesWithFile(const std::string& plist);
    // Adds or replaces one frame.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // The frame of that name, or null.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    // Removes the frames a sheet added.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    bool isSheetLoaded(const std::string& plist) const { return sheets_.count(plist) != 0; }

private:
    SpriteFrameCache() = default;
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::map<std::string, std::set<std::string>> sheets_;  // sheet -> its frame names
};

}  // namespace engine
