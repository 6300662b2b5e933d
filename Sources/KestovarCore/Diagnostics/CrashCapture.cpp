/*
 * Records crashes in three independent layers, each installed at most once. A signal handler
 * writes a marker and the last remembered exception text to a descriptor opened beforehand. A
 * throw observer keeps the stacks of each thread's last few throws and renders text about the
 * latest one into a preallocated buffer. A terminate handler records an uncaught exception before
 * handing over to the previous handler. record and describe turn an exception_ptr into a
 * deduplicated report for the diagnostic file and, for faults, the system log.
 */
#include "KestovarCore/Diagnostics/CrashCapture.h"

#include "KestovarCore/Diagnostics/CrashExceptionDeduplicator.h"
#include "KestovarCore/Diagnostics/CrashMarker.h"
#include "KestovarCore/Diagnostics/CrashReportText.h"
#include "KestovarCore/Diagnostics/CrashStack.h"
#include "KestovarCore/Diagnostics/CrashThrowHook.h"
#include "KestovarCore/Diagnostics/DiagnosticFileSink.h"
#include "KestovarCore/Diagnostics/DiagnosticLine.h"
#include "KestovarCore/Diagnostics/DiagnosticLogger.h"
#include "KestovarCore/Diagnostics/DiagnosticValue.h"
#include "KestovarCore/Diagnostics/SystemLog.h"

#include <cxxabi.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <mutex>
#include <span>

namespace CrashCapture {

namespace {

constexpr std::string_view kSystemLogCategory = "crash";
// The handler restores a previous action only for signal numbers below this.
constexpr std::size_t kActionSlots = 32; // indexed by signal number

// Read by the signal handler, so only lock-free atomics and memory that
// exists before any handler is installed.
struct SignalState {
    std::atomic<int> descriptor{-1};
    std::atomic<char*> marker{nullptr};
    std::atomic<struct sigaction*> previousActions{nullptr};
    std::atomic<char*> lastException{nullptr};
    std::atomic<std::size_t> lastExceptionLength{0}; // 0 while none or while being rewritten
};
constinit SignalState gSignal;
// Lock-free atomics are required because the handler may interrupt a thread partway through
// updating these fields.
static_assert(std::atomic<char*>::is_always_lock_free && std::atomic<std::size_t>::is_always_lock_free);

std::atomic<bool> gMarkerInstalled{false};
std::atomic<bool> gRememberingInstalled{false};
std::atomic<bool> gUncaughtInstalled{false};
std::atomic<std::terminate_handler> gPreviousTerminate{nullptr};

// Serialises the writers of the last-exception text.
constinit std::mutex gLastExceptionMutex;

// What remembering needs at throw time; made once, never freed.
struct RememberingContext {
    DiagnosticTimeZone timeZone = DiagnosticTimeZone::local();
};
std::atomic<const RememberingContext*> gRemembering{nullptr};

// Built on first call and never freed, so it stays valid during exit and inside the throw
// observer.
const CrashReportText::PersonalPaths& personalPaths() {
    static const auto* const paths =
        new CrashReportText::PersonalPaths(CrashReportText::PersonalPaths::fromProcessEnvironment());
    return *paths;
}

// The stacks of the last few throws of this thread; plain data, so the
// thread's storage needs no constructor.
struct ThrowRecord {
    const void* standardException; // the object as a std::exception, or null
    const std::type_info* type;
    std::size_t count;
    std::uintptr_t addresses[CrashStack::kFrameLimit];
};
// Each thread has a ring of kStoredThrows records. tNextThrow counts that thread's throws, and its
// value modulo the ring size picks the slot to overwrite.
thread_local ThrowRecord tThrows[kStoredThrows];
thread_local std::size_t tNextThrow;

// Calls only write, so it can run inside the signal handler. On an error or a zero-byte write it
// gives up quietly, since nothing can be reported from there.
void writeAll(int descriptor, const char* bytes, std::size_t length) noexcept {
    while (length > 0) {
        ssize_t written = ::write(descriptor, bytes, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

// Uses only the preallocated marker buffer, time, write, sigaction and raise. It writes the
// rendered marker, then the last exception text if a complete one is stored, restores the signal's
// previous action and raises the signal again.
void onCrashSignal(int signal) {
    // errno is saved and restored so the interrupted code does not see it changed by write or
    // sigaction.
    const int savedErrno = errno;
    const int descriptor = gSignal.descriptor.load(std::memory_order_acquire);
    char* marker = gSignal.marker.load(std::memory_order_acquire);
    if (descriptor >= 0 && marker) {
        std::size_t length = CrashMarker::render(signal, static_cast<std::int64_t>(::time(nullptr)), marker,
                                                 CrashMarker::kCapacity);
        writeAll(descriptor, marker, length);
        std::size_t textLength = gSignal.lastExceptionLength.load(std::memory_order_acquire);
        char* text = gSignal.lastException.load(std::memory_order_acquire);
        if (textLength >= 1 && text) {
            writeAll(descriptor, text, textLength);
        }
    }
    if (struct sigaction* previous = gSignal.previousActions.load(std::memory_order_acquire);
        previous && signal >= 0 && static_cast<std::size_t>(signal) < kActionSlots) {
        ::sigaction(signal, &previous[signal], nullptr);
    }
    // The signal stays blocked until this handler returns; then the previous
    // action takes it. A fault would recur by itself, but a signal sent by
    // kill() or a breakpoint trap would not.
    ::raise(signal);
    errno = savedErrno;
}

const void* asStandardException(void* object, const std::type_info* type) noexcept {
    void* adjusted = object;
    // Asks the type_info of std::exception whether it could catch the thrown type, as a catch
    // clause would; this also moves the pointer to the std::exception base. Types not derived from
    // it give null.
    if (type && typeid(std::exception).__do_catch(type, &adjusted, 1)) {
        return adjusted;
    }
    return nullptr;
}

// Runs on every throw once installed. The text is built outside the lock, and only the copy into
// the shared buffer is serialised between threads.
void rememberLastException(const std::type_info* type, const void* standardException,
                           std::span<const std::uintptr_t> addresses) {
    const RememberingContext* context = gRemembering.load(std::memory_order_acquire);
    char* buffer = gSignal.lastException.load(std::memory_order_acquire);
    if (!context || !buffer) {
        return;
    }
    std::string thrownAt = DiagnosticLine::timestamp(std::chrono::system_clock::now(), context->timeZone);
    std::string name = type ? DiagnosticValue::innermostTypeName(*type) : std::string();
    std::string head = CrashMarker::lastExceptionHead(thrownAt, name);
    std::string tail = CrashMarker::lastExceptionTail(addresses);
    std::optional<std::string_view> reason;
    if (standardException) {
        reason = static_cast<const std::exception*>(standardException)->what();
    }
    std::lock_guard lock(gLastExceptionMutex);
    gSignal.lastExceptionLength.store(0, std::memory_order_release);
    std::size_t length = CrashMarker::renderLastException(
        head, reason, tail, buffer, CrashMarker::kLastExceptionCapacity, personalPaths());
    gSignal.lastExceptionLength.store(length, std::memory_order_release);
}

void noteThrow(void* object, const std::type_info* type) noexcept {
    // The count is taken before wrapping, so a thread's (kStoredThrows + 1)th throw reuses slot 0.
    ThrowRecord& record = tThrows[tNextThrow++ % kStoredThrows];
    record.type = type;
    record.standardException = asStandardException(object, type);
    // Leave out noteThrow and the hook itself: the first address is the throw site.
    record.count = CrashStack::capture(record.addresses, CrashStack::kFrameLimit, 2);
    try {
        rememberLastException(type, record.standardException, std::span(record.addresses, record.count));
    } catch (...) {
        // Out of memory while remembering: the throw itself must go on.
    }
}

// The most recent throw of this thread that matches.
const ThrowRecord* findThrow(const void* standardException, const std::type_info* type) {
    // Walks back from the newest record, never past the number of throws so far, so slots that
    // were never written are not read.
    for (std::size_t back = 1; back <= kStoredThrows && back <= tNextThrow; ++back) {
        const ThrowRecord& record = tThrows[(tNextThrow - back) % kStoredThrows];
        // The address alone could be a later object in the memory of an earlier one.
        bool matches = record.type && type && *record.type == *type &&
                       (!standardException || record.standardException == standardException);
        // With no std::exception address, as for a non-standard exception, the newest throw of the
        // same type is taken.
        if (matches) {
            return &record;
        }
    }
    return nullptr;
}

// Records only when terminate is reached with an active exception; a direct std::terminate call
// records nothing. It then chains to the handler it replaced, and aborts if that handler returns.
void onTerminate() {
    if (std::exception_ptr current = std::current_exception()) {
        try {
            record(describe(current), "uncaught", DiagnosticLogger::shared(),
                   CrashExceptionDeduplicator::shared());
        } catch (...) {
            // Nothing more can be done on the way out.
        }
    }
    if (std::terminate_handler previous = gPreviousTerminate.load(std::memory_order_acquire)) {
        previous();
    }
    std::abort();
}

} // namespace

void installSignalMarker(int descriptor) {
    // exchange lets only the first call install, even when two threads call at once.
    if (gMarkerInstalled.exchange(true)) {
        return;
    }
    // The buffers are allocated here, before any handler exists, because the handler itself cannot
    // allocate.
    gSignal.previousActions.store(new struct sigaction[kActionSlots](), std::memory_order_release);
    gSignal.marker.store(new char[CrashMarker::kCapacity](), std::memory_order_release);
    gSignal.descriptor.store(descriptor, std::memory_order_release);

    // A stack overflow leaves no room on the thread's own stack for the handler.
    void* stack =
        ::mmap(nullptr, kAlternateStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (stack != MAP_FAILED) {
        stack_t alternate{};
        alternate.ss_sp = stack;
        alternate.ss_size = kAlternateStackSize;
        ::sigaltstack(&alternate, nullptr);
    }

    struct sigaction action {};
    action.sa_handler = onCrashSignal;
    ::sigemptyset(&action.sa_mask);
    // Every captured signal is blocked while the handler runs, so a second one waits instead of
    // interrupting the marker write.
    for (int signal : kCapturedSignals) {
        ::sigaddset(&action.sa_mask, signal);
    }
    // sigaltstack applies only to the thread that called it, here the installing thread.
    action.sa_flags = SA_ONSTACK;
    struct sigaction* previous = gSignal.previousActions.load(std::memory_order_acquire);
    for (int signal : kCapturedSignals) {
        ::sigaction(signal, &action, &previous[signal]);
    }
}

void installExceptionPreprocessor() {
    if (gRememberingInstalled.exchange(true)) {
        return;
    }
    // Builds the personal paths now, before any throw needs them.
    personalPaths();
    gRemembering.store(new RememberingContext(), std::memory_order_release);
    gSignal.lastException.store(new char[CrashMarker::kLastExceptionCapacity](), std::memory_order_release);
    CrashThrowHook::setObserver(noteThrow);
}

void installUncaughtExceptionHandler() {
    if (gUncaughtInstalled.exchange(true)) {
        return;
    }
    // The replaced handler is kept so onTerminate can chain to it.
    gPreviousTerminate.store(std::set_terminate(onTerminate), std::memory_order_release);
}

// Returns early unless the deduplicator accepts the exception at this time. Otherwise it builds a
// crash-category error line with the origin and type name, wraps it with the reason, symbols and
// recent log lines into one block, and writes that block synchronously.
void record(const CrashException& exception, DiagnosticLiteral origin, DiagnosticLogger& logger,
            CrashExceptionDeduplicator& deduplicator) {
    const auto now = logger.clock().now();
    if (!deduplicator.shouldRecord(exception, now)) {
        return;
    }
    DiagnosticValue name = DiagnosticValue::name(exception.name);
    std::string message = DiagnosticLine::message("exception", {{"origin", origin}, {"name", name}});
    std::string header = DiagnosticLine::line(now, logger.timeZone(), DiagnosticCategory::crash,
                                              DiagnosticLevel::error, message);
    std::optional<std::string_view> reason;
    if (exception.reason) {
        reason = *exception.reason;
    }
    std::string block = CrashReportText::exceptionBlock(header, reason, exception.symbols,
                                                        logger.recentLinesIfAvailable(), personalPaths());
    if (std::shared_ptr<DiagnosticFileSink> sink = logger.sinkIfAvailable()) {
        sink->writeSynchronously(block);
    }
    if (const std::shared_ptr<SystemLog>& systemLog = logger.systemLog();
        systemLog && systemLog->isEnabled(SystemLogType::fault)) {
        systemLog->write(kSystemLogCategory, SystemLogType::fault,
                         "exception " + std::string(origin.text()) + " " + name.rendered());
    }
}

CrashException describe(const std::exception_ptr& exception) {
    CrashException described;
    described.object = exception;
    if (!exception) {
        return described;
    }
    const void* standardException = nullptr;
    const std::type_info* type = nullptr;
    // Rethrowing an exception_ptr does not pass through `__cxa_throw`, so it
    // leaves the remembered text alone.
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        type = &typeid(error);
        standardException = &error;
        described.reason = error.what();
    } catch (...) {
        type = abi::__cxa_current_exception_type();
    }
    described.name = type ? DiagnosticValue::innermostTypeName(*type) : std::string();
    // Stacks come only from the throw observer's records. They exist only when
    // installExceptionPreprocessor ran and the exception was thrown on this thread among its last
    // kStoredThrows throws.
    if (const ThrowRecord* thrown = findThrow(standardException, type)) {
        described.returnAddresses.assign(thrown->addresses, thrown->addresses + thrown->count);
        described.symbols = CrashStack::symbols(described.returnAddresses);
    }
    return described;
}

int signalMarkerDescriptor() {
    return gMarkerInstalled.load() ? gSignal.descriptor.load() : -1;
}

bool remembersThrownExceptions() {
    return gRememberingInstalled.load();
}

bool handlesUncaughtExceptions() {
    // Also compares the current handler, so this turns false once other code replaces it with
    // set_terminate.
    return gUncaughtInstalled.load() && std::get_terminate() == onTerminate;
}

std::string lastExceptionText() {
    // The lock stops a writer from rewriting the buffer during the copy; a stored length of 0
    // gives an empty string.
    std::lock_guard lock(gLastExceptionMutex);
    const char* text = gSignal.lastException.load(std::memory_order_acquire);
    return text ? std::string(text, gSignal.lastExceptionLength.load(std::memory_order_acquire))
                : std::string();
}

} // namespace CrashCapture
