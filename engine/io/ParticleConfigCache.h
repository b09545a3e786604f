// Particle effects parsed once per file and shared by every emitter made from them.
#pragma once

#include <memory>
#include <string>

#include "engine/io/ParticleConfig.h"

namespace engine {

// The effect behind a name, as loadParticleConfig reads it, kept by the
// file's full path. A file whose size, modification time or identity has
// changed since is read again; a missing or broken file is never kept, so
// it fails (with loadParticleConfig's message) until it is fixed. A change
// that keeps the size within the file system's time resolution is not seen.
// Main thread only.
std::shared_ptr<const ParticleConfig> loadCachedParticleConfig(const std::string& name, std::string* error);
// Forgets every kept effect (emitters made from them keep their own copy).
void purgeParticleConfigs();
// How many effects are kept.
std::size_t cachedParticleConfigCount();

}  // namespace engine
