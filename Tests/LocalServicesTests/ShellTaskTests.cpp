/*
 * Runs two commands through Shell::runTask inside one coroutine, then checks both outcomes and the
 * thread on which the coroutine resumed.
 */
#include "BuiltInModules/LocalServices/ShellTask.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(ShellTaskTests, RunsOnThePoolAndResumesOnTheCallingThread) {
    int argc = 0;
    // The application's thread is the one resumption must return to; waitFor drives the coroutine
    // until it finishes.
    QCoreApplication app(argc, nullptr);
    QThreadPool pool;
    std::optional<Result<Shell::Outcome>> hello;
    std::optional<Result<Shell::Outcome>> missing;
    QThread* resumedOn = nullptr;

    auto flow = [&]() -> QCoro::Task<void> {
        std::vector<std::string> arguments{"-c", "printf hello"};
        hello = co_await Shell::runTask(pool, "/bin/sh", std::move(arguments), 30);
        resumedOn = QThread::currentThread();
        // A launch failure comes back as an error result carrying ENOENT rather than ending the
        // flow.
        missing = co_await Shell::runTask(pool, "/nonexistent/tool", {}, 30);
    };
    QCoro::waitFor(flow());

    ASSERT_TRUE(hello.has_value() && hello->ok());
    EXPECT_EQ(hello->value(), (Shell::Outcome{0, "hello", ""}));
    EXPECT_EQ(resumedOn, app.thread());
    ASSERT_TRUE(missing.has_value());
    ASSERT_FALSE(missing->ok());
    EXPECT_EQ(missing->error().code, ENOENT);
}

} // namespace
