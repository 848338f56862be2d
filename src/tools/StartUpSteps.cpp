/*
 * Measures start-up with a stack of open steps on one clock. Begin pushes a step, End pops the
 * innermost one and charges it its own time, and Finish freezes the total, after which Begin and
 * End do nothing. StartUpStep ties such a pair to a scope, so nested scopes close in the right
 * order.
 */
#include "tools/StartUpSteps.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

namespace oru::quor {

namespace {

constexpr const char* otherStep = "other";

std::string Milliseconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", 1e3 * seconds);
    return text;
}

} // namespace

double SecondsSinceProcessStart()
{
    // Field 22 of /proc/self/stat: the start time in clock ticks after boot; the
    // command name (field 2) may hold spaces, so fields count from its ')'.
    std::ifstream statFile("/proc/self/stat");
    std::ifstream uptimeFile("/proc/uptime");
    std::string stat;
    double uptime = 0.0;
    if (!std::getline(statFile, stat) || !(uptimeFile >> uptime)) {
        return -1.0;
    }
    // The last ')' is taken because the command name may itself contain one.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) {
        return -1.0;
    }
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    unsigned long long startTicks = 0;
    // After ')': state is field 3, start time field 22.
    for (int number = 3; number <= 22 && fields >> field; ++number) {
        if (number == 22) {
            startTicks = std::strtoull(field.c_str(), nullptr, 10);
        }
    }
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (startTicks == 0 || ticksPerSecond <= 0) {
        return -1.0;
    }
    // Both times count from boot: an uptime of 500.0 s and a start at tick 49950, with 100 ticks a
    // second, give 0.5 s.
    return uptime - static_cast<double>(startTicks) / static_cast<double>(ticksPerSecond);
}

StartUpSteps& StartUpSteps::Instance()
{
    // Built on the first call; an unknown start time (-1) becomes 0 here.
    static StartUpSteps clock(
        [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); },
        std::max(SecondsSinceProcessStart(), 0.0));
    return clock;
}

StartUpSteps::StartUpSteps(std::function<double()> clock, double before)
    : now(std::move(clock)), created(now()), beforeClock(before)
{
}

// A name seen before gives its existing entry, so repeated steps add up in one line.
std::size_t StartUpSteps::StepIndex(const char* name)
{
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].name == name) {
            return i;
        }
    }
    steps.push_back({name, 0.0});
    return steps.size() - 1;
}

void StartUpSteps::Begin(const char* name)
{
    if (finished) {
        return;
    }
    // The braces evaluate left to right, so the name lookup is done before the step's time starts.
    open.push_back({StepIndex(name), now()});
}

void StartUpSteps::End()
{
    if (finished || open.empty()) {
        return;
    }
    const Open step = open.back();
    open.pop_back();
    const double seconds = now() - step.start;
    // An outer step of 10 s around an inner one of 3 s is charged 7 s: the inner step passed its
    // full 3 s to the outer one's inner sum.
    steps[step.step].seconds += seconds - step.inner;
    if (!open.empty()) {
        open.back().inner += seconds;
    }
}

double StartUpSteps::Finish()
{
    if (!finished) {
        total = beforeClock + now() - created;
        finished = true;
        // Steps still open are never charged, so their own time ends up in "other".
        open.clear();
    }
    return total;
}

std::vector<StartUpSteps::Step> StartUpSteps::Steps() const
{
    std::vector<Step> all = steps;
    double timed = beforeClock;
    for (const Step& step : steps) {
        timed += step.seconds;
    }
    if (beforeClock > 0.0) {
        all.insert(all.begin(), {"process start to main", beforeClock});
    }
    const double whole = finished ? total : beforeClock + now() - created;
    // The clamp keeps rounding from producing a negative rest.
    all.push_back({otherStep, std::max(whole - timed, 0.0)});
    return all;
}

std::vector<std::string> StartUpSteps::LogLines() const
{
    std::vector<std::string> lines;
    for (const Step& step : Steps()) {
        char share[32];
        // The total is 0 until Finish has run, and the test avoids dividing by it.
        std::snprintf(share, sizeof share, " (%.0f%%)", total > 0.0 ? 100.0 * step.seconds / total : 0.0);
        lines.push_back("Start-up step " + step.name + ": " + Milliseconds(step.seconds) + share);
    }
    lines.push_back("Start-up to first frame: " + Milliseconds(total));
    return lines;
}

// The state is remembered so that the destructor calls End only if Begin was called.
StartUpStep::StartUpStep(const char* name) : timing(StartUpSteps::Instance().Running())
{
    if (timing) {
        StartUpSteps::Instance().Begin(name);
    }
}

StartUpStep::~StartUpStep()
{
    if (timing) {
        StartUpSteps::Instance().End();
    }
}

} // namespace oru::quor
