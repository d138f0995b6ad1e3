// The start of the game up to its first presented frame, and its main phases, compared between two builds run
// side by side. Each run is a fresh process (a program with --run) and a fresh user-data folder; it starts the
// game object as the program does and reports, on the steady clock that the engine's own clock reads:
// - the time from the parent's spawn of the process to its first presented frame (the display layer writes a
//   byte to the descriptor named by BRINDLE_FIRST_FRAME_FD right after that swap), and to its main();
// - the phases of the game object's start, each from the first file it opens to the first file of the next
//   (file opens are seen by wrapping the C library's fopen in this program): the engine (main() to the first
//   font), the fonts and texts, the catalogue with its tip sheets (and of it the tip sheets alone), the
//   profiles, high scores, bundle and start-up windows, the sounds (to the return of the game object's
//   constructor) and the first frame (from there to its present);
// - the peak resident memory at the first frame.
// A phase whose first file a build does not open is left out of its figures.
//
// The parent runs the two programs by turns, ABBA, so a drift of the machine's load falls on both alike, after
// one run of each that is not counted (it fills the file cache). For each figure it prints each build's
// median, the middle half of its runs (lower to upper quartile) and all of them (minimum to maximum), and the
// same of the differences between the two builds' runs of one turn. Never run as a test: the figures depend
// on the machine and its load; scripts/bench.sh --compare builds both programs and keeps one display server
// for every run.
//
// Usage: startbench <game folder> [--runs N] [--against <other startbench> <its game folder> <its name>]
#include "game/app/Game.h"

#include "tools/bench/Measure.h"
#include "tools/machineplayer/GameInstall.h"
#include "tools/machineplayer/PumpAndTick.h"

#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace BenchMeasure;

// The files the game opens while it starts, with when each open began.
struct Open {
    double at; // ms on the steady clock
    std::string path;
};
std::atomic<bool> tracing{false};
std::mutex tracedMutex;
std::vector<Open> traced;

void Trace(const char* path)
{
    if (!tracing.load(std::memory_order_relaxed) || path == nullptr)
        return;
    const double at = NowMs();
    std::lock_guard lock(tracedMutex);
    traced.push_back({at, path});
}

// The phases of the start in their order, each named by a part of the path of the first file it opens.
struct Phase {
    const char* figure;
    const char* marker; // nullptr: the phase starts at main()
    const char* label;
};
constexpr Phase kPhases[] = {
    {"engine_ms", nullptr, "the engine: window, device and managers"},
    {"fonts_ms", "/ui/fonts/", "the fonts and texts"},
    {"catalogue_ms", "/levels/", "the catalogue with its tip sheets"},
    {"bundle_ms", "/usersdata/", "profiles, high scores, the bundle, the start-up windows"},
    {"sounds_ms", ".ogg", "the sounds"},
};
constexpr const char* kTipSheets = "/tip_window/";

// The phases' figures from the files opened between main() (`mainAt`) and the return of the game object's
// constructor (`builtAt`).
void PhaseFigures(const std::vector<Open>& opens, double mainAt, double builtAt, std::map<std::string, double>& figures)
{
    std::vector<std::pair<const char*, double>> starts; // the phases found, in order
    size_t from = 0;
    for (const Phase& phase : kPhases) {
        if (phase.marker == nullptr) {
            starts.emplace_back(phase.figure, mainAt);
            continue;
        }
        for (size_t i = from; i < opens.size(); ++i) {
            if (opens[i].path.find(phase.marker) != std::string::npos) {
                starts.emplace_back(phase.figure, opens[i].at);
                from = i;
                break;
            }
        }
    }
    for (size_t i = 0; i < starts.size(); ++i)
        figures[starts[i].first] = (i + 1 < starts.size() ? starts[i + 1].second : builtAt) - starts[i].second;

    // The tip sheets: the first sheet's open to the first open of another kind after the last sheet.
    std::optional<double> first, end;
    for (size_t i = 0; i < opens.size(); ++i) {
        if (opens[i].path.find(kTipSheets) == std::string::npos)
            continue;
        if (!first)
            first = opens[i].at;
        end.reset();
        for (size_t j = i + 1; j < opens.size() && !end; ++j)
            if (opens[j].path.find(kTipSheets) == std::string::npos)
                end = opens[j].at;
    }
    if (first)
        figures["tips_ms"] = end.value_or(builtAt) - *first;
}

// One run: the game object started in this process, up to its first presented frame.
std::map<std::string, double> RunOnce(const std::string& gameFolder, double spawnedAt, double mainAt)
{
    const std::filesystem::path user =
        std::filesystem::temp_directory_path() / ("startbench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(user);
    InstallGame(user.string(), gameFolder);
    int frameSignal[2];
    if (pipe(frameSignal) != 0)
        throw std::runtime_error("no pipe");
    ::setenv("BRINDLE_FIRST_FRAME_FD", std::to_string(frameSignal[1]).c_str(), 1);

    std::map<std::string, double> figures;
    double builtAt = 0, frameAt = 0;
    {
        tracing = true;
        Petalwork::Game game("Brindlemoor", "Quorvane");
        builtAt = NowMs();
        pollfd waiting{frameSignal[0], POLLIN, 0};
        for (int i = 0; i < 10000 && frameAt == 0; ++i) {
            PumpAndTick(game);
            if (poll(&waiting, 1, 0) == 1)
                frameAt = NowMs();
        }
        tracing = false;
        figures["peak_mib"] = PeakResidentMiB();
    }
    ::unsetenv("BRINDLE_FIRST_FRAME_FD");
    close(frameSignal[0]);
    std::error_code ignored;
    std::filesystem::remove_all(user, ignored);
    if (frameAt == 0)
        throw std::runtime_error("no first frame was reported");

    figures["first_frame_ms"] = frameAt - spawnedAt;
    figures["process_ms"] = mainAt - spawnedAt;
    {
        std::lock_guard lock(tracedMutex);
        PhaseFigures(traced, mainAt, builtAt, figures);
    }
    figures["frame_ms"] = frameAt - builtAt;
    return figures;
}

struct Build {
    std::string program, gameFolder, name;
    std::vector<std::map<std::string, double>> runs;

    std::map<std::string, double> Run() const
    {
        return ParseFigures(RunProgram(program, {gameFolder, "--run", std::to_string(NowMs())}));
    }
    std::vector<double> Values(const std::string& figure) const
    {
        std::vector<double> values;
        for (const auto& run : runs)
            if (const auto found = run.find(figure); found != run.end())
                values.push_back(found->second);
        return values;
    }
};

// "median (lower - upper quartile) [min - max]" of some values, or "-" when there are none.
std::string Cell(const std::vector<double>& values, bool sign = false)
{
    if (values.empty())
        return "-";
    const Spread spread = SpreadOf(values);
    char cell[96];
    const char* format = sign ? "%+.1f (%+.1f %+.1f) [%+.1f %+.1f]" : "%.1f (%.1f-%.1f) [%.1f-%.1f]";
    std::snprintf(cell, sizeof cell, format, spread.median, spread.lowerQuartile, spread.upperQuartile, spread.min,
                  spread.max);
    return cell;
}

void Report(const std::vector<Build>& builds)
{
    struct Row {
        const char* figure;
        std::string label;
    };
    std::vector<Row> rows = {{"first_frame_ms", "start of the process to the first presented frame (ms)"},
                             {"process_ms", "  the process up to main() (ms)"}};
    for (const Phase& phase : kPhases) {
        rows.push_back({phase.figure, std::string("  ") + phase.label + " (ms)"});
        if (std::strcmp(phase.figure, "catalogue_ms") == 0)
            rows.push_back({"tips_ms", "    of it the tip sheets (ms)"});
    }
    rows.push_back({"frame_ms", "  the first frame (ms)"});
    rows.push_back({"peak_mib", "peak resident memory at the first frame (MiB)"});

    // Two builds: each run of this build against the other's run of the same turn, so a drift of the machine
    // between turns does not count.
    const bool compared = builds.size() == 2;
    std::printf("\nmedian (middle half of the runs) [all of them] of each figure\n%-62s", "figure");
    for (const Build& build : builds)
        std::printf(" %34s", build.name.c_str());
    if (compared)
        std::printf(" %38s", "difference, turn by turn");
    std::printf("\n");
    for (const Row& row : rows) {
        std::printf("%-62s", row.label.c_str());
        for (const Build& build : builds)
            std::printf(" %34s", Cell(build.Values(row.figure)).c_str());
        if (compared) {
            std::vector<double> differences;
            for (size_t i = 0; i < builds[0].runs.size() && i < builds[1].runs.size(); ++i) {
                const auto mine = builds[0].runs[i].find(row.figure), theirs = builds[1].runs[i].find(row.figure);
                if (mine != builds[0].runs[i].end() && theirs != builds[1].runs[i].end())
                    differences.push_back(mine->second - theirs->second);
            }
            std::printf(" %38s", Cell(differences, true).c_str());
        }
        std::printf("\n");
    }
    std::fflush(stdout);
}

} // namespace

// The C library's fopen, wrapped to see which files the game opens when. The engine opens every file through
// it, whatever the thread.
extern "C" FILE* fopen(const char* path, const char* mode)
{
    static const auto real = reinterpret_cast<FILE* (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "fopen"));
    Trace(path);
    return real(path, mode);
}

extern "C" FILE* fopen64(const char* path, const char* mode)
{
    static const auto real = reinterpret_cast<FILE* (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "fopen64"));
    Trace(path);
    return real(path, mode);
}

int main(int argc, char** argv)
{
    const double mainAt = NowMs();
    if (argc < 2) {
        std::fprintf(stderr, "usage: startbench <game folder> [--runs N] [--against <other startbench> <its game "
                             "folder> <its name>]\n");
        return 2;
    }
    const std::string gameFolder = std::filesystem::absolute(argv[1]).string();
    try {
        if (argc == 4 && std::strcmp(argv[2], "--run") == 0) {
            for (const auto& [name, value] : RunOnce(gameFolder, std::strtod(argv[3], nullptr), mainAt))
                std::printf("%s %f\n", name.c_str(), value);
            return 0;
        }
        int pairs = 9;
        std::vector<Build> builds = {{std::filesystem::canonical("/proc/self/exe").string(), gameFolder, "this build", {}}};
        for (int i = 2; i < argc; ++i) {
            const std::string option = argv[i];
            if (option == "--runs" && i + 1 < argc) {
                pairs = std::max(1, std::atoi(argv[++i]));
            } else if (option == "--against" && i + 3 < argc) {
                builds.push_back({std::filesystem::absolute(argv[i + 1]).string(),
                                  std::filesystem::absolute(argv[i + 2]).string(), argv[i + 3], {}});
                i += 3;
            } else {
                throw std::runtime_error("unknown option " + option);
            }
        }
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        std::printf("video driver %s, %d runs of each build, load average %s\n", driver ? driver : "default", pairs,
                    LoadAverage().c_str());
        std::fflush(stdout);
        for (const Build& build : builds)
            build.Run(); // not counted: fills the file cache
        for (int pair = 0; pair < pairs; ++pair) {
            for (size_t k = 0; k < builds.size(); ++k) {
                Build& build = builds[pair % 2 == 0 ? k : builds.size() - 1 - k];
                build.runs.push_back(build.Run());
            }
        }
        Report(builds);
        std::printf("load average after the runs %s\n", LoadAverage().c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "startbench: %s\n", error.what());
        return 1;
    }
    return 0;
}
