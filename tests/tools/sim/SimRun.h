// Runs the velmora-sim program with arguments and collects its exit code and output.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct Outcome {
    int code = -1;
    std::string out;
};

// stdout, and stderr too when withStderr; the exit code, -1 when it did not exit.
inline Outcome run(const std::string& args, bool withStderr) {
    std::string cmd = "'" VELMORA_SIM_EXE "' " + args + (withStderr ? " 2>&1" : " 2>/dev/null");
    Outcome r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
