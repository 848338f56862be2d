// Start-up of the real game, step by step: starts the game several times in a
// folder of its own, waits for its log to report the first frame, ends it and
// prints each step's time and share of the whole (medians over the runs), as
// the game logs them ("Start-up step <name>: <ms> ms"). Run under a display
// (xvfb-run -a). Usage: startup_bench [runs] [path of the game] [loop]
// Also prints, per run, when the log's "OpenGL Renderer Render()" line (the
// loop's start) was seen from here; with "loop" the game is ended there, for
// an older build whose log has no start-up steps: two builds compare by it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr auto pollInterval = std::chrono::milliseconds(10);
constexpr auto giveUpAfter = std::chrono::seconds(180);
const std::string stepMark = "Start-up step ";
const std::string totalMark = "Start-up to first frame: ";
const std::string loopMark = "OpenGL Renderer Render()";

struct Run {
    std::vector<std::pair<std::string, double>> steps; // in log order, ms
    double total = 0.0;                                // ms, as the game measured it
    double seen = 0.0;                                 // ms from fork to the line in the log
    double loopSeen = 0.0;                             // ms from fork to the loop's first line
    bool loopStarted = false;
    bool finished = false; // the whole is in the log
};

double Median(std::vector<double> values)
{
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

// The steps and the whole as far as the log has them.
Run ReadLog(const std::filesystem::path& log)
{
    std::ifstream file(log);
    Run run;
    for (std::string line; std::getline(file, line);) {
        run.loopStarted = run.loopStarted || line.find(loopMark) != std::string::npos;
        if (const std::size_t at = line.find(stepMark); at != std::string::npos) {
            const std::string rest = line.substr(at + stepMark.size());
            const std::size_t colon = rest.rfind(": ");
            if (colon != std::string::npos) {
                run.steps.emplace_back(rest.substr(0, colon), std::atof(rest.c_str() + colon + 2));
            }
        } else if (const std::size_t total = line.find(totalMark); total != std::string::npos) {
            run.total = std::atof(line.c_str() + total + totalMark.size());
            run.finished = true;
            return run;
        }
    }
    return run;
}

std::optional<Run> StartOnce(const std::string& game, const std::filesystem::path& folder, bool toLoop)
{
    std::filesystem::create_directories(folder);
    // The child would otherwise print what is buffered here a second time.
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0 || freopen("console.txt", "w", stdout) == nullptr ||
            freopen("errors.txt", "w", stderr) == nullptr) {
            _exit(127);
        }
        execl(game.c_str(), game.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child < 0) {
        return std::nullopt;
    }
    const auto since = [start] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    Run run;
    double loopSeen = 0.0;
    bool ended = false;
    while (std::chrono::steady_clock::now() - start < giveUpAfter) {
        run = ReadLog(folder / "quorax.log");
        if (run.loopStarted && loopSeen == 0.0) {
            loopSeen = since();
        }
        int status = 0;
        if (run.finished || (toLoop && run.loopStarted) || waitpid(child, &status, WNOHANG) == child) {
            ended = run.finished || (toLoop && run.loopStarted);
            break;
        }
        std::this_thread::sleep_for(pollInterval);
    }
    run.seen = since();
    run.loopSeen = loopSeen;
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    if (!ended) {
        return std::nullopt;
    }
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string game = argc > 2 ? argv[2] : QUORAX_GAME_PATH;
    const bool toLoop = argc > 3 && std::string(argv[3]) == "loop";
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("quorax-startup-bench-" + std::to_string(getpid()));
    std::vector<Run> done;
    for (int i = 0; i < runs; ++i) {
        const std::filesystem::path folder = base / std::to_string(i);
        const std::optional<Run> run = StartOnce(game, folder, toLoop);
        if (!run) {
            std::printf("run %d: no first frame in the log (see %s)\n", i + 1, folder.c_str());
            return 1;
        }
        std::printf("run %d: loop's first line seen after %.1f ms; first frame after %.1f ms by the game's clock, "
                    "%.1f ms seen from here\n",
                    i + 1, run->loopSeen, run->total, run->seen);
        done.push_back(*run);
    }
    std::filesystem::remove_all(base);

    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> times;
    std::map<std::string, std::vector<double>> shares;
    std::vector<double> totals;
    std::vector<double> loops;
    for (const Run& run : done) {
        totals.push_back(run.total);
        loops.push_back(run.loopSeen);
        for (const auto& [name, ms] : run.steps) {
            if (std::find(order.begin(), order.end(), name) == order.end()) {
                order.push_back(name);
            }
            times[name].push_back(ms);
            shares[name].push_back(run.total > 0.0 ? 100.0 * ms / run.total : 0.0);
        }
    }
    std::printf("start to the loop's first line over %d runs: median %.1f ms, least %.1f, most %.1f\n", runs,
                Median(loops), *std::min_element(loops.begin(), loops.end()),
                *std::max_element(loops.begin(), loops.end()));
    if (toLoop) {
        std::printf("(no start-up steps in this game's log)\n");
        return 0;
    }
    std::printf("start to first frame over %d runs: median %.1f ms, least %.1f, most %.1f\n", runs, Median(totals),
                *std::min_element(totals.begin(), totals.end()), *std::max_element(totals.begin(), totals.end()));
    for (const std::string& name : order) {
        std::printf("  %-32s median %8.1f ms  share %5.1f%%\n", name.c_str(), Median(times[name]),
                    Median(shares[name]));
    }
    return 0;
}
