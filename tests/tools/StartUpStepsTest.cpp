// The start-up clock charges each step its own time, without the steps nested
// in it, so the steps and "other" add up to the whole start-up.
#include "tools/StartUpSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using oru::quor::StartUpSteps;

class StartUpStepsTest : public ::testing::Test {
  protected:
    double clock = 10.0;
    // The process ran 0.25 s before the clock was made.
    StartUpSteps steps{[this] { return clock; }, 0.25};

    double SecondsOf(const std::string& name) const
    {
        for (const StartUpSteps::Step& step : steps.Steps()) {
            if (step.name == name) {
                return step.seconds;
            }
        }
        ADD_FAILURE() << "no step " << name;
        return -1.0;
    }
};

TEST_F(StartUpStepsTest, NestedStepsAreTakenOutOfTheStepAroundThem)
{
    steps.Begin("level"); // 10.0
    clock = 10.5;
    steps.Begin("models");
    clock = 11.0;
    steps.Begin("textures");
    clock = 11.75;
    steps.End(); // textures 0.75
    clock = 12.0;
    steps.End(); // models 1.5 - 0.75
    clock = 12.25;
    steps.Begin("models"); // a second model adds to the first's
    clock = 12.5;
    steps.End();
    clock = 13.0;
    steps.End(); // level 3.0 - 1.5 - 0.25
    clock = 13.5;
    EXPECT_DOUBLE_EQ(steps.Finish(), 0.25 + 3.5);

    EXPECT_DOUBLE_EQ(SecondsOf("process start to main"), 0.25);
    EXPECT_DOUBLE_EQ(SecondsOf("level"), 1.25);
    EXPECT_DOUBLE_EQ(SecondsOf("models"), 1.0);
    EXPECT_DOUBLE_EQ(SecondsOf("textures"), 0.75);
    EXPECT_DOUBLE_EQ(SecondsOf("other"), 0.5);
    double sum = 0.0;
    for (const StartUpSteps::Step& step : steps.Steps()) {
        sum += step.seconds;
    }
    EXPECT_DOUBLE_EQ(sum, 3.75);
}

TEST_F(StartUpStepsTest, StepsAreListedInTheOrderTheyFirstBegan)
{
    for (const char* name : {"window and context", "programs", "level", "programs"}) {
        steps.Begin(name);
        clock += 0.1;
        steps.End();
    }
    steps.Finish();
    std::vector<std::string> names;
    for (const StartUpSteps::Step& step : steps.Steps()) {
        names.push_back(step.name);
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"process start to main", "window and context", "programs", "level", "other"}));
}

TEST_F(StartUpStepsTest, NothingIsTimedOnceStartUpHasFinished)
{
    steps.Begin("font");
    clock = 11.0;
    steps.End();
    EXPECT_DOUBLE_EQ(steps.Finish(), 1.25);
    EXPECT_FALSE(steps.Running());

    // F5's level is no start-up: neither its steps nor the time count.
    steps.Begin("level");
    clock = 20.0;
    steps.End();
    steps.End(); // an unmatched end changes nothing either
    EXPECT_DOUBLE_EQ(steps.Finish(), 1.25);
    EXPECT_DOUBLE_EQ(SecondsOf("font"), 1.0);
    for (const StartUpSteps::Step& step : steps.Steps()) {
        EXPECT_NE(step.name, "level");
    }
}

TEST_F(StartUpStepsTest, LogLinesGiveEachStepItsMillisecondsAndShareThenTheWhole)
{
    steps.Begin("programs");
    clock = 10.5;
    steps.End();
    clock = 10.75;
    steps.Finish();
    EXPECT_EQ(steps.LogLines(), (std::vector<std::string>{
                                    "Start-up step process start to main: 250.0 ms (25%)",
                                    "Start-up step programs: 500.0 ms (50%)",
                                    "Start-up step other: 250.0 ms (25%)",
                                    "Start-up to first frame: 1000.0 ms",
                                }));
}

} // namespace
