// Node-file builder: JSON nodes, timelines and the file envelope.
#include "tools/assetgen/nodes/NodeJson.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace assetgen {

namespace {

// Rounds to 1/100 so the files stay short and stable across compilers.
Json num(double v) {
    // For example, 0.5333 becomes 0.53 and 90.0 becomes the integer 90. A tiny negative such as
    // -0.001 rounds to minus zero and comes out as plain 0. The 1e9 limit keeps the integer cast
    // in range; larger values stay floating point.
    double r = std::round(v * 100.0) / 100.0;
    if (r == std::floor(r) && std::fabs(r) < 1e9) return Json(static_cast<long long>(r));
    return Json(r);
}

Json pair(double a, double b) {
    return Json::array({num(a), num(b)});
}

// The percent and margin setters share this one object, so they can be called in any order without
// wiping each other's entries.
Json& layoutOf(Json& j) {
    if (!j.contains("layout")) j["layout"] = Json::object();
    return j["layout"];
}

}  // namespace

// An empty name leaves the key out instead of writing an empty string.
Nd::Nd(const std::string& type, const std::string& name) {
    j_["type"] = type;
    if (!name.empty()) j_["name"] = name;
}

// Like the setters below, this overwrites an earlier value and returns the node itself, so calls
// can be chained and a later call wins over a default set by a builder such as sprite.
Nd& Nd::pos(double x, double y) {
    j_["position"] = pair(x, y);
    return *this;
}
Nd& Nd::anchor(double ax, double ay) {
    j_["anchor"] = pair(ax, ay);
    return *this;
}
Nd& Nd::size(double w, double h) {
    j_["size"] = pair(w, h);
    return *this;
}
Nd& Nd::scale(double sx, double sy) {
    j_["scale"] = pair(sx, sy);
    return *this;
}
Nd& Nd::rotation(double d) {
    j_["rotation"] = num(d);
    return *this;
}
Nd& Nd::visible(bool v) {
    j_["visible"] = v;
    return *this;
}
Nd& Nd::opacity(int o) {
    j_["opacity"] = o;
    return *this;
}
Nd& Nd::color(int r, int g, int b) {
    j_["color"] = Json::array({r, g, b});
    return *this;
}
Nd& Nd::z(int zOrder) {
    j_["zOrder"] = zOrder;
    return *this;
}
Nd& Nd::tag(int t) {
    j_["tag"] = t;
    return *this;
}
// Stores the value as given, without the rounding that pos, scale and rotation apply.
Nd& Nd::set(const std::string& key, Json value) {
    j_[key] = std::move(value);
    return *this;
}
Nd& Nd::percentPos(double px, double py) {
    layoutOf(j_)["percentPosition"] = pair(px, py);
    return *this;
}
Nd& Nd::percentSize(double pw, double ph) {
    layoutOf(j_)["percentSize"] = pair(pw, ph);
    return *this;
}
// The edge name becomes a key directly in the layout object, next to percentPosition and
// percentSize.
Nd& Nd::margin(const std::string& edge, double value) {
    layoutOf(j_)[edge] = num(value);
    return *this;
}

// The child's JSON is copied in at this moment, so finish the child before adding it; later
// changes to it don't reach the parent. Children keep the order in which they were added.
Nd& Nd::add(const Nd& child) {
    if (!j_.contains("children")) j_["children"] = Json::array();
    j_["children"].push_back(child.json());
    return *this;
}

Nd sprite(const std::string& name, const std::string& picture, double x, double y) {
    return Nd("Sprite", name).set("picture", picture).pos(x, y);
}

Nd imageView(const std::string& name, const std::string& picture, double x, double y) {
    return Nd("ImageView", name).set("picture", picture).pos(x, y);
}

Nd button(const std::string& name, const std::string& normal, const std::string& pressed, double x,
          double y) {
    return Nd("Button", name).set("normal", normal).set("pressed", pressed).pos(x, y);
}

Nd text(const std::string& name, const std::string& font, const std::string& value, double x, double y) {
    return Nd("Text", name).set("font", font).set("text", value).pos(x, y);
}

Nd group(const std::string& name, double x, double y) {
    return Nd("Node", name).pos(x, y);
}

// Appends a key to the track of this target and property, creating the track on first use. Frames
// must lie in 0..duration, both ends included, and must not go backwards within a track; breaking
// either rule ends the program with status 1.
Timeline& Timeline::key(const std::string& target, const std::string& property, int frame, Json value,
                        const std::string& ease) {
    if (frame < 0 || frame > duration_) {
        std::fprintf(stderr, "assetgen: key frame %d of %s outside 0..%d\n", frame, target.c_str(),
                     duration_);
        std::exit(1);
    }
    auto id = std::make_pair(target, property);
    if (!tracks_.count(id)) {
        // order_ records first use, so json() writes the tracks in the order they were started.
        order_.push_back(id);
        tracks_[id] = Json::array();
    }
    Json k;
    k["frame"] = frame;
    if (value.is_array()) {
        // Numbers inside the array are rounded one by one; other elements pass through unchanged.
        Json a = Json::array();
        for (auto& v : value) a.push_back(v.is_number() ? num(v.get<double>()) : v);
        value = a;
    } else if (value.is_number()) {
        value = num(value.get<double>());
    }
    k["value"] = value;
    if (!ease.empty()) k["ease"] = ease;
    // Keys stay in frame order; a second key on the same frame replaces the first.
    Json& keys = tracks_[id];
    if (!keys.empty()) {
        // Comparing with the last key is enough, because this check has kept the track sorted
        // since its first key.
        int last = keys.back()["frame"].get<int>();
        if (frame < last) {
            std::fprintf(stderr, "assetgen: key frame %d of %s before %d\n", frame, target.c_str(), last);
            std::exit(1);
        }
        // Effects rely on this replacement: a burst starting at frame 0 first keys opacity 0
        // there, then 255 on the same frame, so it begins fully lit. The old key's ease goes with
        // it.
        if (frame == last) keys.erase(keys.size() - 1);
    }
    keys.push_back(k);
    return *this;
}

Json Timeline::json() const {
    Json t;
    t["duration"] = duration_;
    t["tracks"] = Json::array();
    for (auto& id : order_) {
        Json track;
        track["target"] = id.first;
        track["property"] = id.second;
        // Each id in order_ got its track in the same step of key(), so at() finds it.
        track["keys"] = tracks_.at(id);
        t["tracks"].push_back(track);
    }
    return t;
}

void writeNodeFile(Output& out, const std::string& folder, const std::string& name, const Nd& root,
                   const Timeline* timeline) {
    Json file;
    file["format"] = "velmora-node";
    file["version"] = 1;
    file["designSize"] = Json::array({480, 800});
    file["root"] = root.json();
    // Without a timeline the entry is left out altogether, not written as null.
    if (timeline) file["timeline"] = timeline->json();
    out.writeText(folder, name, file.dump(1) + "\n");
}

}  // namespace assetgen
