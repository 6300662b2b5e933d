/*
 * Tests that the application object logs an exception thrown from an event handler and then lets
 * it propagate unchanged. A logger with a recording system log and a file sink in a temporary
 * folder feeds the application together with a deduplicator. Thrower rethrows a stored exception
 * on User events, and file() flushes the sink before reading it.
 */
#include "KestovarApp/KestovarApplication.h"

#include "KestovarCore/Diagnostics/CrashExceptionDeduplicator.h"
#include "KestovarCore/Diagnostics/DiagnosticFileSink.h"
#include "KestovarCore/Diagnostics/DiagnosticLogger.h"
#include "KestovarCore/Diagnostics/RecordingSystemLog.h"
#include "KestovarCore/Diagnostics/SerialQueue.h"
#include "../KestovarCoreTests/TemporaryFolder.h"

#include <QEvent>
#include <QObject>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using testing::HasSubstr;

namespace {

// Throws from its event handler, as a faulty view might.
class Thrower : public QObject {
public:
    // A null pointer is allowed as long as no User event is sent.
    explicit Thrower(std::exception_ptr toThrow) : m_toThrow(std::move(toThrow)) {}
    // Only User events rethrow; every other event goes to QObject's own handling.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            std::rethrow_exception(m_toThrow);
        }
        return QObject::event(event);
    }

private:
    std::exception_ptr m_toThrow;
};

// Restarts each search one byte past the last match, so overlapping matches are counted too.
std::size_t occurrences(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class KestovarApplicationTests : public testing::Test {
protected:
    // The body runs after every member, the application included, has been built, so the sink is
    // attached after the application exists.
    KestovarApplicationTests() {
        sink = DiagnosticFileSink::open(folder.path(), 1'000'000, 2000,
                                        std::make_shared<SerialQueue>("test.diagnostics"), nullptr);
        logger.attach(sink);
    }
    // Flushes first so that lines still queued for the sink are on disk before the read.
    std::string file() {
        sink->flush();
        return TemporaryFolder::read(sink->currentFile());
    }
    void sendTo(Thrower& thrower) {
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&thrower, &event);
    }

    TemporaryFolder folder;
    std::shared_ptr<RecordingSystemLog> systemLog = std::make_shared<RecordingSystemLog>();
    DiagnosticLogger logger{systemLog, DiagnosticTimeZone::fixed(std::chrono::seconds(0))};
    std::shared_ptr<DiagnosticFileSink> sink;
    CrashExceptionDeduplicator deduplicator;
    int argc = 1;
    char name[9] = "kestovar";
    char* argv[2] = {name, nullptr};
    // Declared last, so the logger and deduplicator it uses are built before it and destroyed
    // after it.
    KestovarApplication application{argc, argv, logger, deduplicator};
};

// The logged reason shortens the home-folder path to "~/…", while the rethrown exception keeps its
// full text.
TEST_F(KestovarApplicationTests, AnExceptionFromAnEventHandlerIsRecordedAndGoesOnUnchanged) {
    Thrower thrower(std::make_exception_ptr(std::out_of_range("no row for /home/ada/list.json")));
    try {
        sendTo(thrower);
        ADD_FAILURE() << "the exception was swallowed";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "no row for /home/ada/list.json");
    }
    std::string text = file();
    EXPECT_THAT(text, HasSubstr(" crash error exception origin=reportException name=out_of_range\n"
                                "  reason: no row for ~/…\n"));
    EXPECT_EQ(occurrences(text, "end of exception"), 1u);
    ASSERT_FALSE(systemLog->entries().empty());
    EXPECT_EQ(systemLog->entries().back().message, "exception reportException out_of_range");
}

// Rethrowing the same stored exception is logged once. A new exception with identical text is
// logged again, so duplicates are matched per exception object, not per message.
TEST_F(KestovarApplicationTests, TheSameExceptionReportedTwiceIsRecordedOnce) {
    Thrower thrower(std::make_exception_ptr(std::runtime_error("again")));
    EXPECT_THROW(sendTo(thrower), std::runtime_error);
    EXPECT_THROW(sendTo(thrower), std::runtime_error);
    EXPECT_EQ(occurrences(file(), "end of exception"), 1u);

    Thrower other(std::make_exception_ptr(std::runtime_error("again")));
    EXPECT_THROW(sendTo(other), std::runtime_error);
    EXPECT_EQ(occurrences(file(), "end of exception"), 2u);
}

// A Timer event passes through untouched and writes nothing to the file.
TEST_F(KestovarApplicationTests, EventsWithoutExceptionsPassThrough) {
    Thrower thrower(nullptr);
    QEvent event(QEvent::Timer);
    EXPECT_NO_THROW(QCoreApplication::sendEvent(&thrower, &event));
    EXPECT_STREQ(application.metaObject()->className(), "KestovarApplication");
    EXPECT_EQ(file(), "");
}

} // namespace
