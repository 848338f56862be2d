#pragma once

#include <functional>
#include <string>
#include <vector>

namespace oru::quor {

// What start-up spends its time on, step by step, until the first frame is on
// the screen. Steps nest: a model loads its textures, the level builds its
// lighting programs. Each step is charged only its own time, what is left once
// the steps inside it are taken out, so the shares add up to the whole.
//
// One per process (Instance): the steps happen in several libraries, and the
// clock must not be handed through every call on the way. Once Finish has run,
// timing stops: F5's level builds are not start-up.
class StartUpSteps {
  public:
    struct Step {
        std::string name;
        double seconds = 0.0;
    };

    // The process's clock: the steady clock, from the first call on, and the
    // time the process ran before it by the system's records.
    static StartUpSteps& Instance();
    // A clock of its own: now gives seconds, beforeClock the seconds the
    // process ran before the clock was made.
    StartUpSteps(std::function<double()> now, double beforeClock);

    void Begin(const char* name);
    void End();
    bool Running() const { return !finished; }

    // The steps in the order they first began, with their own seconds. Time
    // between steps goes to "other".
    std::vector<Step> Steps() const;
    // Seconds from the process's start (as the system records it) to the clock's
    // creation, which main does at its first line; 0 where unknown.
    double BeforeClock() const { return beforeClock; }
    // Stops timing and returns the seconds since the process started.
    double Finish();

    // One log line per step, "Start-up step <name>: <ms> ms (<share>%)", and the
    // whole, "Start-up to first frame: <ms> ms". Call after Finish.
    std::vector<std::string> LogLines() const;

  private:
    struct Open {
        std::size_t step;
        double start;
        double inner = 0.0;
    };

    std::size_t StepIndex(const char* name);

    std::function<double()> now;
    double created;
    double beforeClock = 0.0;
    double total = 0.0;
    bool finished = false;
    std::vector<Step> steps;
    std::vector<Open> open;
};

// Times the scope as a start-up step while start-up runs.
class StartUpStep {
  public:
    explicit StartUpStep(const char* name);
    ~StartUpStep();
    StartUpStep(const StartUpStep&) = delete;
    StartUpStep& operator=(const StartUpStep&) = delete;

  private:
    bool timing;
};

// Seconds from the process's start to now by the system's records, read from
// /proc (a resolution of a clock tick, usually 10 ms); negative where unknown.
double SecondsSinceProcessStart();

} // namespace oru::quor
