/*
 * Helpers for the benchmark: wall and processor clocks, peak memory and load average read from
 * /proc, and a way to run a program and collect its standard output. RunSelf starts this same
 * executable, RunProgram returns everything the child printed, and ParseFigures turns its "name
 * value" lines into a map. SpreadOf then summarises one figure's values across runs. Every clock
 * returns milliseconds from an arbitrary start, so callers subtract two readings.
 */
#include "tools/bench/Measure.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Passed to posix_spawn so the child inherits this process's environment.
extern char** environ;

namespace BenchMeasure {

double NowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double ProcessCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Adds user and system time over every thread of the process, converting seconds and
    // microseconds to milliseconds.
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

double ThreadCpuMs()
{
    timespec now{};
    // Counts only the calling thread, so a reading on the main thread leaves out renderer threads.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double PeakResidentMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // VmHWM is given in kB, so "VmHWM:  115712 kB" yields 113.0, because strtod stops at " kB". A
    // missing line yields 0.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

std::string LoadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

std::string RunSelf(const std::vector<std::string>& arguments)
{
    return RunProgram(std::filesystem::canonical("/proc/self/exe").string(), arguments);
}

std::string RunProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<std::string> all = {program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed, or the read loop never sees end of file.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        throw std::runtime_error("cannot start " + program);
    }
    // Reading everything before waitpid means a child that fills the pipe is never left blocked.
    std::string output;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("a run of " + program + " failed");
    return output;
}

std::map<std::string, double> ParseFigures(const std::string& output)
{
    std::map<std::string, double> figures;
    std::istringstream lines(output);
    std::string line;
    // Only lines with exactly a name and a number are kept, and a repeated name keeps its last
    // value.
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name;
        double value = 0;
        std::string rest;
        if (fields >> name >> value && !(fields >> rest))
            figures[name] = value;
    }
    return figures;
}

Spread SpreadOf(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const size_t last = values.size() - 1;
    // For an even count the median is the upper middle value. With 5 values last is 4, so indexes
    // 1 and 3 follow the minimum and maximum.
    return {values[values.size() / 2], values.front(), values.back(), values[last / 4], values[last - last / 4]};
}

} // namespace BenchMeasure
