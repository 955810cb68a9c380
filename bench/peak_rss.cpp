// SPDX-License-Identifier: MIT
// peak_rss FD PROGRAM ARGS...: runs PROGRAM as a child of its own and writes the child's peak
// resident memory in KiB to descriptor FD, then exits with the child's status.
//
// A child the benchmark started itself would count the benchmark's own memory: posix_spawn
// runs the child in the parent's memory until the exec, and the kernel keeps that high-water
// mark. This small launcher's child starts from the launcher's few pages instead.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const int out = std::atoi(argv[1]);
    ::fcntl(out, F_SETFD, FD_CLOEXEC);
    const pid_t pid = ::fork();
    if (pid < 0)
        return 2;
    if (pid == 0) {
        ::execv(argv[2], argv + 2);
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid)
        return 2;
    const std::string figure = std::to_string(usage.ru_maxrss) + "\n";
    if (::write(out, figure.data(), figure.size()) != static_cast<ssize_t>(figure.size()))
        return 2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
