/*
 * Verifies Diagnostics::startCapturing, which creates the KestovarApplication, opens the log file
 * sink and installs crash and exception hooks. Those changes are process-wide, so startInChild
 * runs them in a forked child through ChildProcess. The child writes a one-line yes/no summary of
 * each piece back through a pipe. A test may pass `then` to crash the child afterwards, then
 * inspect kestovar.log and the wait status.
 */
#include "KestovarApp/Diagnostics/Diagnostics.h"

#include "KestovarApp/KestovarApplication.h"
#include "KestovarCore/Diagnostics/CrashCapture.h"
#include "KestovarCore/Diagnostics/DiagnosticFileSink.h"
#include "KestovarCore/Diagnostics/DiagnosticLogger.h"
#include "../KestovarCoreTests/ChildProcess.h"
#include "../KestovarCoreTests/TemporaryFolder.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using testing::HasSubstr;
using testing::MatchesRegex;

namespace {

// A view whose event handler fails.
class Faulty : public QObject {
public:
    // Throws only for User events, with a home-folder path in the message so the test can check
    // how the log shortens paths.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            throw std::runtime_error("cannot draw /home/ada/notes.txt");
        }
        return QObject::event(event);
    }
};

// Counts overlapping matches too, since each search restarts one character after the previous hit.
std::size_t occurrences(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Starting capture changes the whole process for good, so each test starts
// it in a child and reads back what the child found.
class StartCapturingTests : public testing::Test {
protected:
    std::string startInChild(const std::filesystem::path& logs, const std::function<void()>& then = {}) {
        std::string found;
        m_status = ChildProcess::run(
            [&](int out) {
                int argc = 1;
                char name[9] = "kestovar";
                char* argv[2] = {name, nullptr};
                DiagnosticLogger& logger = DiagnosticLogger::shared();
                std::unique_ptr<KestovarApplication> application =
                    Diagnostics::startCapturing(argc, argv, logs, logger);
                std::shared_ptr<DiagnosticFileSink> sink = logger.sink();
                // The marker counts as on the sink only when the crash handler's descriptor is the
                // very one the sink writes to.
                bool markerOnSink = sink && CrashCapture::signalMarkerDescriptor() == sink->descriptor();
                ChildProcess::report(
                    out,
                    std::string("sink=") + (sink ? "yes" : "no") +
                        " marker=" + (CrashCapture::signalMarkerDescriptor() >= 0 ? "yes" : "no") +
                        " markerOnSink=" + (markerOnSink ? "yes" : "no") + " remembering=" +
                        (CrashCapture::remembersThrownExceptions() ? "yes" : "no") + " application=" +
                        (dynamic_cast<KestovarApplication*>(QCoreApplication::instance()) ? "yes" : "no") +
                        " uncaught=" + (CrashCapture::handlesUncaughtExceptions() ? "yes" : "no"));
                // `then` runs after the summary is sent, so a crash inside it still leaves the
                // report readable.
                if (then) {
                    then();
                }
            },
            &found);
        return found;
    }

    TemporaryFolder folder;
    int m_status = 0;
};

TEST_F(StartCapturingTests, WithAWritableFolderEverythingIsInPlace) {
    EXPECT_EQ(startInChild(folder / "state" / "kestovar" / "logs"),
              "sink=yes marker=yes markerOnSink=yes remembering=yes application=yes uncaught=yes");
    EXPECT_TRUE(WIFEXITED(m_status)) << ChildProcess::describe(m_status);
    EXPECT_TRUE(std::filesystem::exists(folder / "state" / "kestovar" / "logs" / "kestovar.log"));
}

TEST_F(StartCapturingTests, WithoutALogFileTheExceptionHooksAreStillInstalled) {
    // A file at the logs path means no log file can be opened there. That leaves no sink and no
    // marker, yet the exception hooks and the application are still present.
    TemporaryFolder::put(folder / "logs", "a file where the folder should be", 0600);
    EXPECT_EQ(startInChild(folder / "logs"),
              "sink=no marker=no markerOnSink=no remembering=yes application=yes uncaught=yes");
}

TEST_F(StartCapturingTests, ACrashDuringStartUpLeavesAMarker) {
    startInChild(folder / "logs", [] { ::raise(SIGSEGV); });
    // The default SIGSEGV action, restored in the child, ends it by that signal.
    EXPECT_TRUE(ChildProcess::diedBy(m_status, SIGSEGV)) << ChildProcess::describe(m_status);
    // The log must begin with the signal marker line written by the crash handler.
    EXPECT_THAT(TemporaryFolder::read(folder / "logs" / "kestovar.log"),
                MatchesRegex("epoch=[0-9]+ crash error signal name=SIGSEGV number=11\n.*"));
}

TEST_F(StartCapturingTests, AnExceptionLeavingTheEventLoopIsRecordedOnceAndEndsTheProcess) {
    startInChild(folder / "logs", [] {
        Faulty faulty;
        QCoreApplication::postEvent(&faulty, new QEvent(QEvent::User));
        // Nothing may catch it on the way out, not even the test framework.
        [&]() noexcept { QCoreApplication::exec(); }();
    });
    // The uncaught exception ends in abort, so the child dies by SIGABRT.
    EXPECT_TRUE(ChildProcess::diedBy(m_status, SIGABRT)) << ChildProcess::describe(m_status);
    std::string text = TemporaryFolder::read(folder / "logs" / "kestovar.log");
    // Seen by the application first and then left uncaught: one block.
    EXPECT_THAT(text, HasSubstr(" crash error exception origin=reportException name=runtime_error\n"
                                "  reason: cannot draw ~/…\n"));
    EXPECT_EQ(occurrences(text, "end of exception"), 1u) << text;
    // After the abort, the signal line repeats the last thrown exception with its path shortened,
    // followed by hex return addresses.
    EXPECT_THAT(text, MatchesRegex("(.*\n)*epoch=[0-9]+ crash error signal name=SIGABRT number=6\n"
                                   "  last exception thrown at .*: runtime_error: cannot draw ~/…\n"
                                   "  addresses:( 0x[0-9a-f]+)+\n"))
        << text;
}

} // namespace
