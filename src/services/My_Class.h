// Helpers every screen uses: scaling to the screen, time stamps, scrambled pictures, one-shot node files.
#pragma once

#include <functional>
#include <string>

#include "engine/math/Geometry.h"

namespace engine {
class Node;
class Texture;
}  // namespace engine

class My_Class {
public:
    // Uniform scale by the larger of visible width / 480 and height / 800:
    // a 480x800 picture covers the visible area.
    static void ScaleSprite(engine::Node* sprite);
    // Horizontal scale visible width / 480 only.
    // Both this and ScaleSpriteXY log the two ratios ("x:%f  y:%f", debug level) once per
    // calling line and pair of values: every level set-up calls them with the
    // same ones. The caller's file and line fill themselves in.
    static void ScaleSpriteX(engine::Node* sprite, const char* callerFile = __builtin_FILE(),
                             int callerLine = __builtin_LINE());
    // Horizontal visible width / 480 and vertical visible height / 800: a
    // 480x800 picture fills the visible area exactly.
    static void ScaleSpriteXY(engine::Node* sprite, const char* callerFile = __builtin_FILE(),
                              int callerLine = __builtin_LINE());
    // A spacing made for 480:800, widened (d / 0.935) on frames taller than that.
    static float ConvertInt(float d);
    // Local time as YYYYMMDDHH, from the engine's wall clock.
    static int getLocationTime();
    // A scrambled picture, unscrambled and decoded into a new autoreleased
    // texture (not cached); a placeholder, logged, when it cannot be read.
    static engine::Texture* of_get_texture_decode(const std::string& name);
    // Builds the node file, adds it to parent and plays its timeline from
    // frame 0. tag 0, scale 1 and rotation 0 leave the file's own values.
    // onDone gets the node each time the last frame is reached (callers
    // usually remove it there). Returns the node.
    static engine::Node* RunCsbAction(engine::Node* parent, const std::string& file,
                                      const engine::Vec2& position, bool loop, int tag, float scale, int z,
                                      float rotation, const std::function<void(int)>& onFrame,
                                      const std::function<void(engine::Node*)>& onDone);
};
