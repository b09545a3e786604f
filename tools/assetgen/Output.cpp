// Writing generated files into the asset tree.
#include "tools/assetgen/Output.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace assetgen {

// Writes generated files and makes sure no bare name is used twice. writeText passes through
// write, write through pathFor and pathFor through claim, so a name is recorded before its file is
// opened. A caller uses either pathFor or write for a name, as doing both would claim it twice.
void Output::claim(const std::string& name) {
    if (!names_.insert(name).second) {
        std::fprintf(stderr, "assetgen: %s is generated twice\n", name.c_str());
        std::exit(1);
    }
}

std::filesystem::path Output::pathFor(const std::string& folder, const std::string& name) {
    // Folders are not compared: the same name in two folders ends the run.
    claim(name);
    std::filesystem::path dir = root_ / folder;
    std::filesystem::create_directories(dir);
    return dir / name;
}

void Output::write(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    std::filesystem::path path = pathFor(folder, name);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

void Output::writeText(const std::string& folder, const std::string& name, const std::string& text) {
    write(folder, name, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace assetgen
