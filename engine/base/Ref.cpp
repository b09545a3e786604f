// Reference counting and the autorelease pool.
#include "engine/base/Ref.h"

#include <algorithm>

#include "engine/base/AutoreleasePool.h"

namespace engine {

Ref::~Ref() = default;

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::current() {
    thread_local AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* obj) {
    pending_.push_back(obj);
}

void AutoreleasePool::drain() {
    std::vector<Ref*> batch;
    batch.swap(pending_);
    for (Ref* obj : batch) obj->release();
    // The next frame reuses the list's memory, unless the releases queued objects of their own.
    if (pending_.empty()) {
        batch.clear();
        pending_.swap(batch);
    }
}

bool AutoreleasePool::contains(const Ref* obj) const {
    return std::find(pending_.begin(), pending_.end(), obj) != pending_.end();
}

}  // namespace engine
