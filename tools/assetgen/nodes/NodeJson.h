// A small builder for node files in the engine's JSON node-file format.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "tools/assetgen/Output.h"

namespace assetgen {

using Json = nlohmann::ordered_json;

// One node of a node file; setters return *this so trees read like their layout.
class Nd {
public:
    Nd(const std::string& type, const std::string& name = "");
    Nd& pos(double x, double y);
    Nd& anchor(double ax, double ay);
    Nd& size(double w, double h);
    Nd& scale(double s) { return scale(s, s); }
    Nd& scale(double sx, double sy);
    Nd& rotation(double degrees);
    Nd& visible(bool v);
    Nd& opacity(int o);
    Nd& color(int r, int g, int b);
    Nd& z(int zOrder);
    Nd& tag(int t);
    Nd& set(const std::string& key, Json value);
    // Layout keys: percent position, percent size, edge margins.
    Nd& percentPos(double px, double py);
    Nd& percentSize(double pw, double ph);
    Nd& margin(const std::string& edge, double value);
    Nd& add(const Nd& child);
    const Json& json() const { return j_; }

private:
    Json j_;
};

Nd sprite(const std::string& name, const std::string& picture, double x, double y);
Nd imageView(const std::string& name, const std::string& picture, double x, double y);
Nd button(const std::string& name, const std::string& normal, const std::string& pressed, double x, double y);
Nd text(const std::string& name, const std::string& font, const std::string& value, double x, double y);
Nd group(const std::string& name, double x, double y);

// Key frames of a node file's timeline, grouped into one track per node and property.
class Timeline {
public:
    explicit Timeline(int duration) : duration_(duration) {}
    Timeline& key(const std::string& target, const std::string& property, int frame, Json value,
                  const std::string& ease = "");
    int duration() const { return duration_; }
    Json json() const;

private:
    int duration_;
    std::vector<std::pair<std::string, std::string>> order_;
    std::map<std::pair<std::string, std::string>, Json> tracks_;
};

// Serialises a node file and writes it under its ".csb" name.
void writeNodeFile(Output& out, const std::string& folder, const std::string& name, const Nd& root,
                   const Timeline* timeline = nullptr);

}  // namespace assetgen
