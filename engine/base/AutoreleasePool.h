// The pool that drops autoreleased references at the end of every frame.
#pragma once

#include <vector>

namespace engine {

class Ref;

// One pool per thread that uses it; the director drains the main thread's
// pool at the end of every frame. Tests may drain it by hand.
class AutoreleasePool {
public:
    // The calling thread's pool.
    static AutoreleasePool& current();

    // Takes over one reference of obj until the next drain.
    void add(Ref* obj);
    // Releases every reference taken since the last drain. Objects released
    // while draining that autorelease again wait for the next drain.
    void drain();
    // Number of references waiting.
    std::size_t size() const { return pending_.size(); }
    // Whether obj has a reference waiting in this pool.
    bool contains(const Ref* obj) const;

private:
    std::vector<Ref*> pending_;
};

}  // namespace engine
