// The loading screen's pictures: the 195 preload pictures of the start-up
// screen through the texture cache's background loader (call-backs and
// textures on this thread, as a frame loop would run them), against bare
// single-threaded decoding of the same files, and the cache held to one
// loader thread for comparison. Medians of 7 alternating rounds; ratios.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/io/TextureCache.h"

namespace {

// The start-up screen's preload list, in its order.
const char* const kPreload[] = {
    "biglevbk1.jpg",
    "dlgbk_jelly.png",
    "gamebk1.jpg",
    "levelbk.jpg",
    "menuBk.jpg",
    "btpause2_jelly.png",
    "btpause_jelly.png",
    "gou_jelly.png",
    "ui_ding_jelly.png",
    "ui_jindu_jelly.png",
    "ui_move_jelly.png",
    "ui_mubiaobk1.png",
    "ui_mubiaobk2.png",
    "ui_time_jelly.png",
    "ui_xing_jelly.png",
    "ui_xing_jelly1.png",
    "btmenu2_jelly.png",
    "btmenu_jelly.png",
    "btrestart1_over_jelly.png",
    "btrestart2_over_jelly.png",
    "gameovertitle.png",
    "gameovertitle1.png",
    "bt_gif_play.png",
    "bt_gif_play2.png",
    "btGif.png",
    "btgifplay1.png",
    "btgifplay2.png",
    "gif_ad.png",
    "gif_level.png",
    "gifkuang.png",
    "lihe.png",
    "button_next1.png",
    "button_next2.png",
    "level001_help1_jelly.png",
    "level001_help2_jelly.png",
    "level002_help1_jelly.png",
    "level003_help1_jelly.png",
    "level004_help1_jelly.png",
    "level011_help1_jelly.png",
    "level015_help1_jelly.png",
    "btmore.png",
    "btmore2.png",
    "btmore_01.png",
    "btmusicoff2_jelly.png",
    "btmusicoff_jelly.png",
    "btmusicon2_jelly.png",
    "btmusicon_jelly.png",
    "btplay1_jelly.png",
    "btplay2_jelly.png",
    "btrank2_jelly.png",
    "btrank_jelly.png",
    "btrate1_jelly.png",
    "btrate2_jelly.png",
    "btsoundoff2_jelly.png",
    "btsoundoff_jelly.png",
    "btsoundon2_jelly.png",
    "btsoundon_jelly.png",
    "icontui2_jelly.png",
    "title_jelly.png",
    "btmenu2_icon_jelly.png",
    "btmenu_icon_jelly.png",
    "btrestart_icon1_jelly.png",
    "btrestart_icon2_jelly.png",
    "pausekuang_jelly.png",
    "pausetitle01.png",
    "adBanner_jelly.png",
    "back2_jelly.png",
    "back_jelly.png",
    "btclose2_jelly.png",
    "btclose_jelly.png",
    "ui_nativebk.png",
    "btlikeit.png",
    "btlikeit2.png",
    "ratekuang.png",
    "ratekuangbk.png",
    "targetitle.png",
    "targetkuang2_jelly.png",
    "targetkuang_jelly.png",
    "btgoldbuy1.png",
    "btgoldbuy2.png",
    "btvideo2_jelly.png",
    "btvideo3_jelly.png",
    "btvideo_jelly.png",
    "video_jindu2_jelly.png",
    "video_jindu3_jelly.png",
    "video_moves_jelly.png",
    "video_time_jelly.png",
    "videokuang.png",
    "videotitlemove.png",
    "videotitletime.png",
    "btnext.png",
    "btnext2.png",
    "btrestart2_jelly.png",
    "btrestart_jelly.png",
    "winkuang.png",
    "winlevel.png",
    "winpanel.png",
    "winpanel1.png",
    "wintitle.png",
    "winxing0.png",
    "winxing1.png",
    "effect.png",
    "biglevelcaidai.png",
    "biglevelsprite1_jelly.png",
    "biglevelsprite2_jelly.png",
    "biglevelsprite3_jelly.png",
    "biglevelsprite4_jelly.png",
    "biglevelsprite5_jelly.png",
    "biglevelsprite6_jelly.png",
    "biglevelspriteyun_jelly.png",
    "dotcai_jelly.png",
    "dothui_jelly.png",
    "levelselect.png",
    "leveltitle1_jelly.png",
    "leveltitle2_jelly.png",
    "leveltitle3_jelly.png",
    "leveltitle4_jelly.png",
    "leveltitle5_jelly.png",
    "leveltitle6_jelly.png",
    "leveltitlebk.png",
    "suo.png",
    "xing0.png",
    "xing1.png",
    "xing2.png",
    "xing3.png",
    "b1_fruit.png",
    "b22_fruit.png",
    "b2_fruit.png",
    "b2x_fruit.png",
    "b3_fruit.png",
    "di1_jam.png",
    "di2_jam.png",
    "road1_jelly.png",
    "road8_jelly.png",
    "road9_jelly.png",
    "fnt_giflevel.png",
    "fruitnumber_jelly.png",
    "game_level.png",
    "game_move.png",
    "number_score1_jelly.png",
    "number_score2_jelly.png",
    "number_score3_jelly.png",
    "number_score4_jelly.png",
    "number_score5_jelly.png",
    "number_score6_jelly.png",
    "win_level.png",
    "win_move.png",
    "win_score.png",
    "daojubk_jelly.png",
    "modecount_jelly.png",
    "numberpaddle_jelly.png",
    "color_jelly.png",
    "djmao_jelly.png",
    "fruit1_jelly.png",
    "fruit2_jelly.png",
    "fruit3_jelly.png",
    "fruit4_jelly.png",
    "fruit5_jelly.png",
    "fruit6_jelly.png",
    "fruitmove1_jelly.png",
    "fruitmove2_jelly.png",
    "fruitmove3_jelly.png",
    "fruitmove4_jelly.png",
    "fruitmove5_jelly.png",
    "fruitmove6_jelly.png",
    "guaiwu1_jelly.png",
    "hand1_jelly.png",
    "hideimg_jelly.png",
    "ice1_jelly.png",
    "ice2_jelly.png",
    "jiesu_jelly.png",
    "kaishi_jelly.png",
    "kongge_jelly.png",
    "land1_jelly.png",
    "land2_jelly.png",
    "lineshu1_jelly.png",
    "lineshu2_jelly.png",
    "lineshu99_jelly.png",
    "link_ice1_jelly.png",
    "link_ice2_jelly.png",
    "mu_djmao_jelly.png",
    "mu_guaiwu1_jelly.png",
    "mu_ice1_jelly.png",
    "mu_land1_jelly.png",
    "mu_modecount_jelly.png",
    "mu_nikuan1_jelly.png",
    "nikuan1_jelly.png",
    "nikuan2_jelly.png",
    "zhouweibian1_jelly.png",
    "zhouweibian2_jelly.png",
    "zhouweibian3_jelly.png",
    "zhouweibian4_jelly.png",
    "zhouweibian5_jelly.png",
    "zhouweibian6_jelly.png",
    "zylayer_jelly.png",
};
constexpr int kRounds = 7;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// Every folder under the asset root is a search path (the game's own list
// names them one by one).
void useAssetFolders() {
    auto& files = engine::FileUtils::instance();
    files.setAssetRoot(VELMORA_ASSET_ROOT);
    std::vector<std::string> folders;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(VELMORA_ASSET_ROOT, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_directory()) folders.push_back(it->path().string());
    std::sort(folders.begin(), folders.end());
    files.setSearchPaths(folders);
}

// Pictures the plain decoder cannot read (the scrambled menu background).
int gUndecodable = 0;

double bareDecode(const std::vector<std::string>& paths) {
    gUndecodable = 0;
    auto t = Clock::now();
    for (const auto& p : paths) {
        engine::Image image;
        if (!image.loadFile(p)) ++gUndecodable;
    }
    return secondsSince(t);
}

// All requests at once, then frames of draining until the last call-back.
double throughCache(unsigned threads) {
    engine::TextureCache::reset();
    auto& cache = engine::TextureCache::instance();
    cache.setLoaderThreads(threads);
    std::size_t arrived = 0;
    auto t = Clock::now();
    for (const char* name : kPreload) cache.addImageAsync(name, [&arrived](engine::Texture*) { ++arrived; });
    while (arrived < std::size(kPreload)) {
        engine::MainQueue::instance().drain();
        if (arrived < std::size(kPreload)) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    double s = secondsSince(t);
    engine::TextureCache::reset();
    engine::AutoreleasePool::current().drain();
    return s;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    engine::setLogEnabled(false);
    useAssetFolders();
    std::vector<std::string> paths;
    for (const char* name : kPreload) {
        std::string p = engine::FileUtils::instance().fullPathForFilename(name);
        if (p.empty())
            std::fprintf(stderr, "bench: %s not found\n", name);
        else
            paths.push_back(p);
    }
    const unsigned threads = engine::TextureCache::defaultLoaderThreads();
    bareDecode(paths);  // warm the page cache
    std::vector<double> bare, cache, single;
    for (int r = 0; r < kRounds; ++r) {
        bare.push_back(bareDecode(paths));
        cache.push_back(throughCache(threads));
        single.push_back(throughCache(1));
    }
    double b = median(bare), c = median(cache), s = median(single);
    std::printf("%zu preload pictures, %u hardware threads (%u loader threads), medians of %d rounds\n",
                paths.size(), std::thread::hardware_concurrency(), threads, kRounds);
    std::printf("  bare single-threaded decoding       %7.1f ms  (%d not decodable as they stand)\n",
                1000 * b, gUndecodable);
    std::printf("  texture cache, 1 loader thread      %7.1f ms  (ratio to bare %.2f)\n", 1000 * s, s / b);
    std::printf("  texture cache, %u loader threads     %7.1f ms  (ratio to bare %.2f; goal at most 0.6)\n",
                threads, 1000 * c, c / b);
    return 0;
}
