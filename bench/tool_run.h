// SPDX-License-Identifier: MIT
#pragma once
// Runs the corvane-map program the benchmark was built with (CORVANE_MAP_BINARY) as a child,
// for the benchmarks that time it and the figures of its peak memory.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

// Starts `args` with its standard output thrown away when `quiet` (what it prints would only
// interleave with the table), keeping descriptor `keep` open across the exec when not -1; the
// child's id, or -1.
inline pid_t SpawnQuietly(std::vector<std::string> args, bool quiet, int keep = -1)
{
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet)
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (keep >= 0)
        posix_spawn_file_actions_adddup2(&actions, keep, keep);  // clears its close-on-exec
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

inline bool Succeeded(pid_t pid)
{
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// Runs corvane-map with `args` to its end; whether it succeeded.
inline bool RunTool(std::vector<std::string> args, bool quiet = false)
{
    args.insert(args.begin(), CORVANE_MAP_BINARY);
    return Succeeded(SpawnQuietly(std::move(args), quiet));
}

// As RunTool, for corvane-map's peak resident memory in MiB, or -1 when it failed. It runs under
// the peak_rss launcher, so that the figure is the tool's own and not this program's (see
// bench/peak_rss.cpp).
inline double ToolPeakMiB(std::vector<std::string> args, bool quiet = false)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    args.insert(args.begin(),
                {CORVANE_PEAK_RSS_BINARY, std::to_string(fds[1]), CORVANE_MAP_BINARY});
    const pid_t pid = SpawnQuietly(std::move(args), quiet, fds[1]);
    ::close(fds[1]);
    char figure[32] = {};
    const ssize_t got = pid > 0 ? ::read(fds[0], figure, sizeof figure - 1) : -1;
    ::close(fds[0]);
    if (!Succeeded(pid) || got <= 0)
        return -1;
    return std::atof(figure) / 1024.0;
}
