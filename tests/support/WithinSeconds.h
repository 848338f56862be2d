#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

namespace oru::quor::Testing {

// Runs body in a child process that may take at most seconds: a read or write
// that blocks on a FIFO or never ends on a device fails the case instead of
// hanging the test. body returns the child's verdict; what it changes in memory
// stays in the child.
inline void WithinSeconds(unsigned seconds, const std::function<bool()>& body)
{
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        alarm(seconds);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) << "hung for " << seconds << " s";
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace oru::quor::Testing
