// velmora-assetgen: writes every picture, font, sound, node file, sheet, particle and map of the game.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tools/assetgen/Generators.h"
#include "tools/assetgen/art/Art.h"

namespace fs = std::filesystem;

namespace {

// Command-line entry that either writes the full asset tree to OUT_ROOT or draws one contact sheet
// from a temporary tree. main reads the arguments, insists on exactly one of the two targets and
// returns 2 after printing the usage text if they don't fit. generateAll is the full ordered run,
// shared by the normal mode and by the sheets that need more than pictures and fonts.
void usage() {
    std::fprintf(
        stderr,
        "usage: velmora-assetgen [--source DIR] OUT_ROOT\n"
        "       velmora-assetgen [--source DIR] --contact-sheet OUT.png [--group NAME] [--filter TEXT]\n"
        "groups: pieces, hud, dialogs, menus, effects, screens, motion\n");
}

// Only the sounds and the level maps take the source folder; the other steps get just out.
void generateAll(assetgen::Output& out, const fs::path& source) {
    // Pictures first: node files and sheets read the sizes of the pictures they place.
    assetgen::generatePictures(out);
    assetgen::generateFonts(out);
    assetgen::generateEffectPictures(out);
    assetgen::generateSounds(out, source);
    assetgen::generateNodeFiles(out);
    assetgen::generateParticles(out);
    assetgen::generateSheets(out);
    assetgen::generateSkeleton(out);
    assetgen::copyLevelMaps(out, source);
}

}  // namespace

int main(int argc, char** argv) {
    fs::path source = VELMORA_SOURCE_ROOT;
    fs::path root;
    fs::path sheet;
    std::string group = "pieces";
    std::string filter;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // A flag given last, without its value, fails this test and the ones below, starts with
        // '-', and so ends in the usage branch. A second plain argument ends there too, since root
        // is already set.
        if (a == "--source" && i + 1 < argc) {
            source = argv[++i];
        } else if (a == "--contact-sheet" && i + 1 < argc) {
            sheet = argv[++i];
        } else if (a == "--group" && i + 1 < argc) {
            group = argv[++i];
        } else if (a == "--filter" && i + 1 < argc) {
            filter = argv[++i];
        } else if (!a.empty() && a[0] != '-' && root.empty()) {
            root = a;
        } else {
            usage();
            return 2;
        }
    }
    // Equal means both targets or neither were given.
    if (sheet.empty() == root.empty()) {
        usage();
        return 2;
    }
    if (!sheet.empty()) {
        // A contact sheet is drawn from a fresh tree in a scratch folder.
        fs::path scratch = fs::temp_directory_path() / ("velmora-contact-" + std::to_string(::getpid()));
        // The process id keeps parallel runs apart; a folder left under the same id is cleared so
        // that old files can't end up in the sheet.
        fs::remove_all(scratch);
        assetgen::Output out(scratch);
        int rc;
        // These two groups need the whole tree, while the others make do with pictures and fonts.
        // The filter is used only for motion.
        if (group == "screens" || group == "motion") {
            generateAll(out, source);
            rc = group == "screens" ? assetgen::writeScreenSheet(scratch, sheet)
                                    : assetgen::writeEffectSheet(scratch, sheet, filter);
        } else {
            assetgen::generatePictures(out);
            assetgen::generateFonts(out);
            assetgen::generateEffectPictures(out);
            rc = assetgen::writeContactSheet(scratch, group, sheet);
        }
        // The sheet's result waits in rc so the scratch tree is removed before returning.
        fs::remove_all(scratch);
        return rc;
    }
    assetgen::Output out(root);
    generateAll(out, source);
    std::printf("velmora-assetgen: %zu files in %s\n", out.names().size(), root.c_str());
    return 0;
}
