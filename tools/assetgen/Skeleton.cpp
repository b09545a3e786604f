// The gift box skeleton "lihe.json" and its atlas "lihe.atlas" over the page "lihe.png".
#include "tools/assetgen/Generators.h"
#include "tools/assetgen/art/Sheets.h"
#include "tools/assetgen/nodes/NodeJson.h"

namespace assetgen {

namespace {

// Writes the gift box as two JSON texts into one folder: an atlas that names rectangles on the
// page picture, and a skeleton that animates them. Names form a chain: an animation addresses
// bones and slots, a slot hangs on a bone and shows an attachment, an attachment names a region,
// and the atlas gives that region its rectangle. Nothing here checks these links, so renaming a
// part means changing it at every step of the chain.
const char* const kFolder = "csb_ui/ui_gif";
// The art set draws the box's parts onto this page and says where each one is.
const char* const kPage = "lihe.png";

// A null curve leaves the "curve" member out altogether instead of writing a null. The value is
// taken by copy and moved in, so temporaries such as xy(...) are not copied again.
Json key(double time, Json value, const char* curve = nullptr) {
    Json k;
    k["time"] = time;
    k["value"] = std::move(value);
    if (curve) k["curve"] = curve;
    return k;
}

// Integers become doubles here, so points have one number type in the output: xy(0, 60) is [0.0,
// 60.0].
Json xy(double x, double y) {
    return Json::array({x, y});
}

}  // namespace

void generateSkeleton(Output& out) {
    Json atlas;
    atlas["format"] = "velmora-atlas";
    atlas["version"] = 1;
    atlas["page"] = kPage;
    // Made an object up front, so an empty region list is written as {} and the member is still
    // there.
    atlas["regions"] = Json::object();
    // Regions are keyed by name, so a repeated name would keep just its last rectangle.
    for (const art::SheetFrame& r : art::giftBoxRegions())
        atlas["regions"][r.name] = Json{{"rect", Json::array({r.x, r.y, r.w, r.h})}};
    out.writeText(kFolder, "lihe.atlas", atlas.dump(1) + "\n");

    Json sk;
    sk["format"] = "velmora-skeleton";
    sk["version"] = 1;
    sk["atlas"] = "lihe.atlas";
    sk["size"] = xy(160, 180);
    // Parents come before their children, and the root has neither parent nor position. Read as
    // offsets from the parent, the heights add up: body 50, lid 50 + 60 = 110, bow 110 + 30 = 140.
    sk["bones"] = Json::array({
        Json{{"name", "root"}},
        Json{{"name", "glow"}, {"parent", "root"}, {"position", xy(0, 60)}},
        Json{{"name", "body"}, {"parent", "root"}, {"position", xy(0, 50)}},
        Json{{"name", "lid"}, {"parent", "body"}, {"position", xy(0, 60)}},
        Json{{"name", "bow"}, {"parent", "lid"}, {"position", xy(0, 30)}},
    });
    // The list runs from back to front, with the glow ahead of the box so that it lies behind it.
    // Glow and spark start with a null attachment and show nothing until an animation names one.
    // The spark has no bone of its own and shares the glow's.
    sk["slots"] = Json::array({
        Json{{"name", "shadow"}, {"bone", "root"}, {"attachment", "shadow"}},
        Json{{"name", "glow"}, {"bone", "glow"}, {"attachment", nullptr}},
        Json{{"name", "box"}, {"bone", "body"}, {"attachment", "box"}},
        Json{{"name", "lid"}, {"bone", "lid"}, {"attachment", "lid"}},
        Json{{"name", "bow"}, {"bone", "bow"}, {"attachment", "bow"}},
        Json{{"name", "spark"}, {"bone", "glow"}, {"attachment", nullptr}},
    });
    // Attachment names and region names are separate: the slot key "spark" shows the region
    // "star". A size is given where the picture is to be shown at other than its own size.
    sk["attachments"] = Json{
        {"box", Json{{"region", "box"}}},
        {"lid", Json{{"region", "lid"}}},
        {"bow", Json{{"region", "bow"}}},
        {"glow", Json{{"region", "glow"}, {"size", xy(240, 240)}}},
        {"spark", Json{{"region", "star"}, {"position", xy(0, 20)}, {"size", xy(48, 48)}}},
        {"shadow", Json{{"region", "shadow"}, {"position", xy(0, 2)}}},
    };

    // Times are in the same unit as the duration, and the last key of an animation falls on it.
    // The arrival ends with the body at (0, 0) and scale 1, which is where the waiting one starts.
    // Waiting repeats its first values at 1.2, so it can loop without a jump. In the opening, glow
    // and spark are first set to null, then shown at 0.2 and 0.25, when their fades begin; the bow
    // needs no movement of its own because its bone hangs on the lid.
    Json anims = Json::object();
    // Arrival: the box drops in, squashes on landing and settles.
    anims["animation3_1"] = Json{
        {"duration", 0.6},
        {"bones",
         Json{{"body", Json{{"translate", Json::array({key(0, xy(0, 420), "in"), key(0.35, xy(0, -8), "out"),
                                                       key(0.5, xy(0, 4)), key(0.6, xy(0, 0))})},
                            {"scale", Json::array({key(0, xy(0.9, 1.1)), key(0.35, xy(1.15, 0.85), "out"),
                                                   key(0.5, xy(0.95, 1.05)), key(0.6, xy(1, 1))})}}}}}};
    // Waiting: a gentle bob, the lid wiggling, a soft glow breathing behind.
    anims["animation3_2"] = Json{
        {"duration", 1.2},
        {"bones",
         Json{{"body", Json{{"translate", Json::array({key(0, xy(0, 0), "inout"), key(0.6, xy(0, 8), "inout"),
                                                       key(1.2, xy(0, 0))})},
                            {"scale", Json::array({key(0, xy(1, 1), "inout"),
                                                   key(0.6, xy(1.03, 0.98), "inout"), key(1.2, xy(1, 1))})}}},
              {"lid",
               Json{{"rotate", Json::array({key(0, -4, "inout"), key(0.3, 4, "inout"), key(0.6, -4, "inout"),
                                            key(0.9, 4, "inout"), key(1.2, -4)})}}}}},
        {"slots",
         Json{{"glow", Json{{"attachment", Json::array({Json{{"time", 0}, {"name", "glow"}}})},
                            {"color", Json::array({key(0, "ffffff40", "inout"), key(0.6, "ffffffa0", "inout"),
                                                   key(1.2, "ffffff40")})}}}}}};
    // Opening: the box crouches, the lid flies off, light bursts out.
    anims["animation3_3"] = Json{
        {"duration", 0.8},
        {"bones",
         Json{{"body", Json{{"scale", Json::array({key(0, xy(1, 1)), key(0.15, xy(1.15, 0.8), "out"),
                                                   key(0.3, xy(0.92, 1.1)), key(0.45, xy(1, 1))})}}},
              {"lid", Json{{"translate", Json::array({key(0, xy(0, 0)), key(0.2, xy(0, -6), "out"),
                                                      key(0.55, xy(70, 200), "out"), key(0.8, xy(90, 240))})},
                           {"rotate", Json::array({key(0.2, 0), key(0.8, 50)})}}},
              {"glow", Json{{"scale", Json::array({key(0.2, xy(0.3, 0.3), "out"), key(0.6, xy(1.4, 1.4)),
                                                   key(0.8, xy(1.6, 1.6))})}}}}},
        {"slots",
         Json{{"lid", Json{{"color", Json::array({key(0.4, "ffffffff"), key(0.8, "ffffff00")})}}},
              {"bow", Json{{"color", Json::array({key(0.4, "ffffffff"), key(0.8, "ffffff00")})}}},
              {"glow", Json{{"attachment", Json::array({Json{{"time", 0}, {"name", nullptr}},
                                                        Json{{"time", 0.2}, {"name", "glow"}}})},
                            {"color", Json::array({key(0.2, "ffffffff"), key(0.8, "ffffff00")})}}},
              {"spark", Json{{"attachment", Json::array({Json{{"time", 0}, {"name", nullptr}},
                                                         Json{{"time", 0.25}, {"name", "spark"}}})},
                             {"color", Json::array({key(0.25, "ffffffff"), key(0.8, "ffffff00")})}}}}}};
    sk["animations"] = anims;
    out.writeText(kFolder, "lihe.json", sk.dump(1) + "\n");
}

}  // namespace assetgen
