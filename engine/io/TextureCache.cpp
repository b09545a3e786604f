// The texture cache and its background loader threads.
#include "engine/io/TextureCache.h"

#include <algorithm>
#include <unordered_map>
#ifdef __linux__
#include <sched.h>
#endif
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/FoundNames.h"
#include "engine/io/Image.h"
#include "engine/io/Scramble.h"
#include "engine/io/Texture.h"

namespace engine {

// The cached textures. Posted call-backs hold it weakly, so a call-back that
// arrives after reset() finds nothing and does nothing. The loader thread
// only asks whether a key is present; it never touches a texture.
struct TextureCache::State {
    mutable std::mutex mutex;
    std::unordered_map<std::string, RefPtr<Texture>> textures;
    // Found names and their textures: a sprite then costs one look-up by
    // its short name instead of a search and a look-up by full path.
    // Dropped with any texture removed.
    FoundNames<Texture*> byName;

    bool contains(const std::string& key) const {
        std::lock_guard<std::mutex> lock(mutex);
        return textures.count(key) != 0;
    }
    Texture* find(const std::string& key) const {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = textures.find(key);
        return it == textures.end() ? nullptr : it->second.get();
    }
    void insert(const std::string& key, Texture* t) {
        std::lock_guard<std::mutex> lock(mutex);
        RefPtr<Texture>& slot = textures[key];
        if (slot) byName.clear();  // a texture replaced: names may point at it
        slot = t;
    }
    Texture* findByName(const std::string& name, unsigned long generation) const {
        std::lock_guard<std::mutex> lock(mutex);
        Texture* const* t = byName.find(name, generation);
        return t ? *t : nullptr;
    }
    void rememberName(const std::string& name, unsigned long generation, Texture* t) {
        std::lock_guard<std::mutex> lock(mutex);
        byName.remember(name, generation, t);
    }
    // With the mutex held, after any texture left the cache.
    void forgetNamesLocked() { byName.clear(); }
};

namespace {

struct Decoded {
    bool attempted = false;
    bool ok = false;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::string error;
};

const std::string& cacheKey(const std::string& name, const std::string& path) {
    return path.empty() ? name : path;
}

// Decodes the picture file at path, undoing the packer's scrambling first
// when it is stored that way.
bool decodeFile(const std::string& path, TextureCache::Coding coding, Image& image) {
    if (coding == TextureCache::Coding::Plain) return image.loadFile(path);
    auto data = FileUtils::readFile(path);
    if (!data) return image.loadFile(path);  // fails and says why, as for a plain file
    unscramble(*data);
    return image.loadData(*data);
}

}  // namespace

std::unique_ptr<TextureCache>& TextureCache::slot() {
    static std::unique_ptr<TextureCache> cache;
    return cache;
}

TextureCache& TextureCache::instance() {
    auto& s = slot();
    if (!s) s.reset(new TextureCache());
    return *s;
}

void TextureCache::reset() {
    slot().reset();
}

TextureCache::TextureCache() : state_(std::make_shared<State>()) {}

TextureCache::~TextureCache() {
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (auto& w : workers_)
        if (w.joinable()) w.join();
}

unsigned TextureCache::loaderThreadsFor(unsigned cores) {
    // Measured on two cores: four loaders beat two by a fifth.
    return std::max(1u, std::min(2 * std::max(cores, 1u), 4u));
}

unsigned TextureCache::usableCores() {
    unsigned cores = std::thread::hardware_concurrency();
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) cores = static_cast<unsigned>(CPU_COUNT(&set));
#endif
    return std::max(cores, 1u);
}

unsigned TextureCache::defaultLoaderThreads() {
    return loaderThreadsFor(usableCores());
}

void TextureCache::setLoaderThreads(unsigned count) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    if (workers_.empty()) threadCount_ = std::max(1u, count);
}

Texture* TextureCache::addImage(const std::string& name, Coding coding) {
    FileUtils& files = FileUtils::instance();
    // Read first: a change of the paths during the search below leaves a
    // generation that no longer matches, so nothing stale is remembered.
    const unsigned long generation = files.lookupGeneration();
    if (Texture* t = state_->findByName(name, generation)) return t;
    const std::string path = files.fullPathForFilename(name);
    const std::string& key = cacheKey(name, path);
    if (Texture* t = state_->find(key)) {
        // Only found names: a missing file may still be written later.
        if (!path.empty()) state_->rememberName(name, generation, t);
        return t;
    }

    Texture* texture = nullptr;
    if (path.empty()) {
        VLOG("TextureCache: cannot find \"%s\"", name.c_str());
    } else {
        Image image;
        if (decodeFile(path, coding, image)) {
            const int w = image.width(), h = image.height();
            texture = Texture::createWithPixels(w, h, image.takePixels(), path);
        } else {
            VLOG("TextureCache: cannot decode \"%s\": %s", path.c_str(), image.error().c_str());
        }
    }
    if (!texture) texture = Texture::createPlaceholder(key);
    state_->insert(key, texture);
    if (!path.empty()) state_->rememberName(name, generation, texture);
    return texture;
}

void TextureCache::addImageAsync(const std::string& name, std::function<void(Texture*)> callback,
                                 Coding coding) {
    Request req{name, FileUtils::instance().fullPathForFilename(name), std::move(callback), 0, coding};
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        req.sequence = nextSequence_++;
        queue_.push_back(std::move(req));
        if (workers_.empty())
            for (unsigned i = 0; i < threadCount_; ++i)
                workers_.emplace_back(&TextureCache::workerLoop, this);
    }
    wake_.notify_one();
}

void TextureCache::workerLoop() {
    std::weak_ptr<State> weak = state_;
    for (;;) {
        Request req;
        {
            std::unique_lock<std::mutex> lock(queueMutex_);
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (stop_) return;
            req = std::move(queue_.front());
            queue_.pop_front();
            ++busy_;
        }

        auto decoded = std::make_shared<Decoded>();
        const std::string key = cacheKey(req.name, req.path);
        if (!req.path.empty() && !state_->contains(key)) {
            decoded->attempted = true;
            Image image;
            if (decodeFile(req.path, req.coding, image)) {
                decoded->ok = true;
                decoded->width = image.width();
                decoded->height = image.height();
                decoded->pixels = image.takePixels();
            } else {
                decoded->error = image.error();
            }
        }

        const unsigned long sequence = req.sequence;
        auto shared = std::make_shared<Request>(std::move(req));
        std::function<void()> deliver = [weak, shared, decoded]() {
            auto state = weak.lock();
            if (!state) return;
            const std::string key = cacheKey(shared->name, shared->path);
            Texture* texture = state->find(key);
            if (!texture) {
                if (!decoded->attempted && !shared->path.empty()) {
                    // Cached when the loader looked but removed since: load it here.
                    texture = TextureCache::instance().addImage(shared->name, shared->coding);
                } else {
                    if (decoded->ok) {
                        texture = Texture::createWithPixels(decoded->width, decoded->height,
                                                            std::move(decoded->pixels), key);
                    } else if (shared->path.empty()) {
                        VLOG("TextureCache: cannot find \"%s\"", shared->name.c_str());
                    } else {
                        VLOG("TextureCache: cannot decode \"%s\": %s", shared->path.c_str(),
                             decoded->error.c_str());
                    }
                    if (!texture) texture = Texture::createPlaceholder(key);
                    state->insert(key, texture);
                }
            }
            if (shared->callback) shared->callback(texture);
        };

        {
            std::lock_guard<std::mutex> lock(queueMutex_);
            finished_.emplace(sequence, std::move(deliver));
            postInOrder();
            --busy_;
        }
        quiet_.notify_all();
    }
}

void TextureCache::postInOrder() {
    // Posting in sequence order under the lock, into a queue that runs in
    // post order, keeps the call-backs in the order of the requests.
    for (auto it = finished_.begin(); it != finished_.end() && it->first == nextToPost_;
         it = finished_.erase(it), ++nextToPost_)
        MainQueue::instance().post(std::move(it->second));
}

void TextureCache::waitForQuiet() {
    std::unique_lock<std::mutex> lock(queueMutex_);
    quiet_.wait(lock, [this] { return stop_ || (queue_.empty() && busy_ == 0 && finished_.empty()); });
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    if (Texture* t = state_->find(key)) return t;
    if (!FileUtils::isSafeName(key)) return nullptr;
    const std::string path = FileUtils::instance().fullPathForFilename(key);
    return path.empty() ? nullptr : state_->find(path);
}

void TextureCache::removeTexture(Texture* texture) {
    if (!texture) return;
    RefPtr<Texture> dropped;  // released after the lock is let go
    std::lock_guard<std::mutex> lock(state_->mutex);
    for (auto it = state_->textures.begin(); it != state_->textures.end(); ++it) {
        if (it->second.get() == texture) {
            dropped = std::move(it->second);
            state_->textures.erase(it);
            state_->forgetNamesLocked();
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    Texture* t = getTextureForKey(key);
    if (t) removeTexture(t);
}

void TextureCache::removeAllTextures() {
    std::unordered_map<std::string, RefPtr<Texture>> dropped;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        dropped.swap(state_->textures);
        state_->forgetNamesLocked();
    }
}

std::size_t TextureCache::removeUnusedPlaceholders() {
    std::vector<RefPtr<Texture>> dropped;  // released after the lock is let go
    std::lock_guard<std::mutex> lock(state_->mutex);
    for (auto it = state_->textures.begin(); it != state_->textures.end();) {
        if (it->second->isPlaceholder() && it->second->referenceCount() == 1) {
            dropped.push_back(std::move(it->second));
            it = state_->textures.erase(it);
            state_->forgetNamesLocked();
        } else {
            ++it;
        }
    }
    return dropped.size();
}

std::size_t TextureCache::textureCount() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->textures.size();
}

}  // namespace engine
