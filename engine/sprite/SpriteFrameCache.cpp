// The sprite-frame cache.
#include "engine/sprite/SpriteFrameCache.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/io/SpriteSheet.h"
#include "engine/io/TextureCache.h"

namespace engine {

namespace {

// Keeps named frames in one process-wide table and remembers, for each sheet, which names it put
// there. Loading a sheet makes a frame per entry, all on one texture, and files it under its name
// and aliases; removing the sheet erases those names. Looking a name up loads nothing.
std::unique_ptr<SpriteFrameCache>& slot() {
    static std::unique_ptr<SpriteFrameCache> instance;
    return instance;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    auto& s = slot();
    if (!s) s.reset(new SpriteFrameCache());
    return *s;
}

void SpriteFrameCache::reset() {
    slot().reset();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    if (sheets_.count(plist)) return true;
    std::string error;
    auto sheet = loadSpriteSheet(plist, &error);
    if (!sheet) {
        VLOG("SpriteFrameCache: cannot load sheet \"%s\": %s", plist.c_str(), error.c_str());
        return false;
    }
    Texture* texture = TextureCache::instance().addImage(sheet->textureFile);
    // The sheet gets its entry only once it has been read, so a failed load can be tried again.
    std::set<std::string>& names = sheets_[plist];
    for (const SheetFrame& f : sheet->frames) {
        SpriteFrame* frame = SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.sourceSize);
        if (!frame) continue;
        frames_[f.name] = frame;
        names.insert(f.name);
        for (const std::string& alias : f.aliases) {
            // An alias shares the frame object, so removing one name leaves the others working.
            frames_[alias] = frame;
            names.insert(alias);
        }
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    // The pointer is borrowed: the cache's reference goes when the name is removed or replaced.
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = sheets_.find(plist);
    if (it == sheets_.end()) return;
    for (const std::string& name : it->second) frames_.erase(name);
    sheets_.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    sheets_.clear();
}

}  // namespace engine
