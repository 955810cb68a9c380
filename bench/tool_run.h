#pragma once
// Runs the corvane-map program the benchmark was built with (CORVANE_MAP_BINARY) as a child,
// for the benchmarks that time it and the figures of its peak memory.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>
#include <utility>
#include <vector>

extern char** environ;

// Runs corvane-map with `args` to its end, its standard output thrown away when `quiet`
// (what it prints would only interleave with the table); the peak resident memory in MiB when
// it succeeded, else -1.
inline double ToolPeakMiB(std::vector<std::string> args, bool quiet = false)
{
    args.insert(args.begin(), CORVANE_MAP_BINARY);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet)
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss / 1024.0;
}

inline bool RunTool(std::vector<std::string> args, bool quiet = false)
{
    return ToolPeakMiB(std::move(args), quiet) >= 0;
}
