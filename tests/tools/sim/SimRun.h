// Runs the velmora-sim program and collects its exit code and output; splits a command line into words.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

// The words of line, split at single spaces (no quoting).
inline std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        std::size_t j = line.find(' ', i);
        if (j == std::string::npos) j = line.size();
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

struct SimOutcome {
    int code = -1;
    std::string out;
};

// The program with args (shell words); stderr joins stdout when withStderr, else it is dropped.
inline SimOutcome runSim(const std::string& args, bool withStderr) {
    std::string cmd = "'" VELMORA_SIM_EXE "' " + args + (withStderr ? " 2>&1" : " 2>/dev/null");
    SimOutcome r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
