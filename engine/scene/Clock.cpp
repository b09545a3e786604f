// The system clock.
#include "engine/scene/Clock.h"

#include <chrono>

namespace engine {

// Reads frame time from the steady clock and time stamps from the system clock, so changing the
// date leaves frames undisturbed.
double SystemClock::nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::wallMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace engine
