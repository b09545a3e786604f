// Keeps every loaded texture by full path; loads synchronously or on
// background threads with call-backs on the main thread in request order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class Texture;

class TextureCache {
public:
    // The process-wide cache.
    static TextureCache& instance();
    // Stops the loader thread, drops every texture and every call-back not
    // yet delivered (tests). The next instance() call starts afresh.
    static void reset();

    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // How a picture file is stored: as it is, or scrambled by the asset
    // packer (engine/io/Scramble.h), which loading undoes.
    enum class Coding { Plain, Scrambled };

    // The texture for a picture name, loaded now if not cached. Never null:
    // a missing or undecodable picture is logged and gives a placeholder,
    // which is cached as well. Main thread only.
    Texture* addImage(const std::string& name, Coding coding = Coding::Plain);
    // Decodes the picture on a loader thread and then calls callback on
    // the main thread (through MainQueue) with the cached texture, or the
    // placeholder; the texture itself is made on the main thread.
    // Call-backs run in the order of the requests, also for pictures that
    // are cached already and when later ones decode first. Main thread only.
    void addImageAsync(const std::string& name, std::function<void(Texture*)> callback,
                       Coding coding = Coding::Plain);

    // The cached texture for a picture name or full path, or null.
    Texture* getTextureForKey(const std::string& key) const;
    // Drops the cache's reference to a texture (it lives on while used).
    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    // Forgets the placeholders of missing pictures that nothing else holds;
    // returns how many. Real textures stay.
    std::size_t removeUnusedPlaceholders();
    // Number of cached textures.
    std::size_t textureCount() const;

    // Blocks until every request so far has been decoded and its call-back
    // posted; the call-backs still run at the next MainQueue drain.
    void waitForQuiet();

    // Loader threads for cores the process may use: two per core (a loader
    // also waits for its file and for the main thread, which shares the
    // cores), at most four (more mostly fight over memory); at least one.
    static unsigned loaderThreadsFor(unsigned cores);
    // The cores the calling thread may run on (its affinity, which taskset
    // or a container may narrow below the machine's count).
    static unsigned usableCores();
    // loaderThreadsFor(usableCores()): the count the loader starts with on
    // the first request. Set another before the first request (tests,
    // benchmarks).
    static unsigned defaultLoaderThreads();
    void setLoaderThreads(unsigned count);
    unsigned loaderThreads() const { return threadCount_; }

private:
    struct State;
    struct Request {
        std::string name;
        std::string path;  // empty when the picture was not found
        std::function<void(Texture*)> callback;
        unsigned long sequence = 0;
        Coding coding = Coding::Plain;
    };
    TextureCache();
    void workerLoop();
    // Posts the finished requests that are next in line; queueMutex_ held.
    void postInOrder();
    static std::unique_ptr<TextureCache>& slot();

    std::shared_ptr<State> state_;
    std::mutex queueMutex_;
    std::condition_variable wake_;
    std::condition_variable quiet_;
    std::deque<Request> queue_;
    // Decoded but waiting for an earlier request to finish first.
    std::map<unsigned long, std::function<void()>> finished_;
    unsigned long nextSequence_ = 0;  // given to the next request
    unsigned long nextToPost_ = 0;
    unsigned busy_ = 0;
    bool stop_ = false;
    unsigned threadCount_ = defaultLoaderThreads();
    std::vector<std::thread> workers_;
};

}  // namespace engine
