// The content generators beside the art: sounds, node files, particles, sheets, skeleton, maps.
#pragma once

#include <filesystem>

#include "tools/assetgen/Output.h"

namespace assetgen {

// Sparkles, rings and glows that the effect node files and particles use.
void generateEffectPictures(Output& out);
// Every sound effect, and the two music loops rendered from assets/music/.
void generateSounds(Output& out, const std::filesystem::path& sourceRoot);
// Screen, dialog, HUD and effect node files (".csb" names, JSON inside).
void generateNodeFiles(Output& out);
// Particle ".plist" files and the sprite sheet of "effect.png".
void generateParticles(Output& out);
void generateSheets(Output& out);
// The gift box skeleton "lihe.json" and its atlas.
void generateSkeleton(Output& out);
// Copies the committed level maps (assets/tmx_level/*.tmx) into the tree.
void copyLevelMaps(Output& out, const std::filesystem::path& sourceRoot);

// Lays out the generated pictures of one group on a single PNG.
int writeContactSheet(const std::filesystem::path& assetRoot, const std::string& group,
                      const std::filesystem::path& outPng);
// Draws the screen and dialog node files at 480x800 on one PNG.
int writeScreenSheet(const std::filesystem::path& assetRoot, const std::filesystem::path& outPng);
// Draws the effect node files whose names contain one of the comma-separated parts of `filter` at six frames
// of their timelines.
int writeEffectSheet(const std::filesystem::path& assetRoot, const std::filesystem::path& outPng,
                     const std::string& filter);

}  // namespace assetgen
