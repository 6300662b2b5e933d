// The readers against a real X server: a private Xvfb, windows made by a
// second client that stands in for the window manager's EWMH properties, and
// the toolkit on its own X connection.

#include "AccessibilityObservation/EwmhAccessibilityAuthorization.h"
#include "AccessibilityObservation/EwmhAccessibilitySource.h"
#include "KestovarCore/ManualClock.h"
#include "ScreenTopology/QtScreenSource.h"
#include "ScreenTopology/X11Connection.h"
#include "WindowObservation/EwmhFrontmostApplicationSource.h"
#include "WindowObservation/EwmhWindowListSource.h"
#include "WindowObservation/WorkspaceSnapshotReader.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// POSIX leaves declaring environ to the program. It passes this process's environment to the
// spawned server.
extern char** environ;

namespace {

// These values are only written into _NET_WM_PID; no process with these ids is needed. kHiddenPID
// owns both the minimised and the unmapped window.
constexpr std::uint32_t kEditorPID = 4242;
constexpr std::uint32_t kBrowserPID = 5151;
constexpr std::uint32_t kHiddenPID = 6161;

// Tries each PATH entry with Xvfb appended and returns the first executable one. An unset PATH
// falls back to /usr/bin and /bin.
std::optional<std::string> findXvfb() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    // start may equal dirs.size(), so a trailing ':' still yields an empty entry, which names Xvfb
    // in the working directory. For "/a:/b", the candidates are /a/Xvfb, then /b/Xvfb, where find
    // gives npos and min clamps end to 5. start then becomes 6 and the loop ends.
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const auto candidate = std::filesystem::path(dirs.substr(start, end - start)) / "Xvfb";
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
        start = end + 1;
    }
    return std::nullopt;
}

// A private X server on the first free display number; it ends with its last
// client, so a crashed test leaves no server behind.
class Xvfb {
public:
    // m_pid is positive only after a successful spawn. waitpid reaps the server so that no zombie
    // remains.
    ~Xvfb() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    // The display name (":N"), or nothing when the server did not come up.
    std::optional<std::string> start(const std::string& executable) {
        // Both ends close on exec, so the child holds the write end only as descriptor 3.
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            return std::nullopt;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3); // the copy keeps no close-on-exec
        // Keeps the server's output out of the test log.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // -displayfd 3 makes the server pick a free display and write its number to descriptor 3.
        // -nolisten tcp leaves only local connections. The 1280x800 screen is the frame the tests
        // expect.
        std::vector<std::string> args{executable,    "-displayfd", "3",   "-screen",   "0",
                                      "1280x800x24", "-nolisten",  "tcp", "-terminate"};
        // These pointers point into the strings in args, so args must outlive the spawn call.
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        // posix_spawn returns an error number instead of setting errno, and it fills m_pid on
        // success.
        const int spawned =
            ::posix_spawn(&m_pid, executable.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) {
            // Reset so the destructor does not signal a process that never started.
            m_pid = -1;
            ::close(fds[0]);
            return std::nullopt;
        }
        // The server writes its display number once it accepts clients.
        std::string number;
        pollfd pfd{fds[0], POLLIN, 0};
        char c = 0;
        // Each byte waits at most 60 s. Reading stops at the newline, end of file, an error or a
        // timeout; a server writing "1\n" gives ":1".
        while (::poll(&pfd, 1, 60'000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        ::close(fds[0]);
        // A server that started but wrote nothing keeps its pid, so the destructor still stops it.
        if (number.empty()) {
            return std::nullopt;
        }
        return ":" + number;
    }

private:
    pid_t m_pid = -1;
};

// A second X client that makes windows and sets the properties a window
// manager and its clients would set.
class EwmhStage {
public:
    // xcb_connect returns a connection object even when it fails, so the error is checked on that
    // object. On failure m_screen stays null and ok() reports it. The screen number xcb_connect
    // fills in selects which root to walk to.
    explicit EwmhStage(const std::string& display) {
        int screenNumber = 0;
        m_connection = xcb_connect(display.c_str(), &screenNumber);
        if (xcb_connection_has_error(m_connection)) {
            return;
        }
        auto it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screenNumber; ++i) {
            xcb_screen_next(&it);
        }
        m_screen = it.data;
    }
    ~EwmhStage() { xcb_disconnect(m_connection); }

    bool ok() const { return m_screen != nullptr; }
    // Valid only when ok() holds.
    xcb_window_t root() const { return m_screen->root; }

    // only_if_exists is 0, so a missing name is created. A failed request yields XCB_NONE.
    xcb_atom_t atom(const std::string& name) {
        auto reply = xcb_intern_atom_reply(
            m_connection,
            xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr);
        const xcb_atom_t result = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return result;
    }

    // Border width 0 and no attribute values. The window stays unmapped until map() is called.
    xcb_window_t createWindow(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height) {
        const xcb_window_t window = xcb_generate_id(m_connection);
        // Override-redirect is irrelevant without a window manager; the
        // window simply appears where it is put.
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, root(), x, y, width, height, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual, 0, nullptr);
        return window;
    }
    void map(xcb_window_t window) { xcb_map_window(m_connection, window); }

    // Format 32; count is the number of values, not bytes.
    void setCardinals(xcb_window_t window, const std::string& property,
                      const std::vector<std::uint32_t>& values) {
        set(window, atom(property), XCB_ATOM_CARDINAL, 32, values.size(), values.data());
    }
    void setWindows(xcb_window_t window, const std::string& property,
                    const std::vector<xcb_window_t>& values) {
        set(window, atom(property), XCB_ATOM_WINDOW, 32, values.size(), values.data());
    }
    // An empty name list writes a present but empty property, as the editor's _NET_WM_STATE shows.
    void setAtoms(xcb_window_t window, const std::string& property, const std::vector<std::string>& names) {
        std::vector<xcb_atom_t> atoms;
        for (const auto& name : names) {
            atoms.push_back(atom(name));
        }
        set(window, atom(property), XCB_ATOM_ATOM, 32, atoms.size(), atoms.data());
    }
    // Format 8, so the count is the byte length of the UTF-8 text, with no terminator.
    void setUtf8(xcb_window_t window, const std::string& property, const std::string& text) {
        set(window, atom(property), atom("UTF8_STRING"), 8, text.size(), text.data());
    }
    // WM_CLASS holds the instance name and then the class name, each followed by a NUL; "code" and
    // "Code" give 10 bytes.
    void setWmClass(xcb_window_t window, const std::string& instance, const std::string& wmClass) {
        const std::string value = instance + '\0' + wmClass + '\0';
        set(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, value.size(), value.data());
    }
    void remove(xcb_window_t window, const std::string& property) {
        xcb_delete_property(m_connection, window, atom(property));
    }
    // Moves the pointer to absolute root coordinates, with no source window limiting it.
    void warpPointer(std::int16_t x, std::int16_t y) {
        xcb_warp_pointer(m_connection, XCB_NONE, root(), 0, 0, 0, 0, x, y);
    }

    // Returns once the server has handled every request sent so far.
    void sync() {
        // GetInputFocus serves only as a round trip. Its reply cannot come before the server has
        // handled every earlier request, and the reply itself is discarded.
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

private:
    // Replace mode overwrites any earlier value of the property.
    void set(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, std::uint8_t format,
             std::size_t count, const void* data) {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, property, type, format,
                            static_cast<std::uint32_t>(count), data);
    }

    // Owned here and disconnected in the destructor.
    xcb_connection_t* m_connection = nullptr;
    // Points into the connection's setup data, so it is valid only while the connection is.
    xcb_screen_t* m_screen = nullptr;
};

class WorkspaceSnapshotReaderX11Tests : public testing::Test {
protected:
    // The server must run and DISPLAY must name it before Qt connects, and the work area is synced
    // first. If an assertion here fails, s_app stays null and every SetUp fails.
    static void SetUpTestSuite() {
        const auto executable = findXvfb();
        if (!executable) {
            // A missing Xvfb skips every test instead of failing them.
            s_skipReason = "Xvfb is not installed";
            return;
        }
        s_xvfb = std::make_unique<Xvfb>();
        const auto display = s_xvfb->start(*executable);
        ASSERT_TRUE(display) << "Xvfb did not start";
        ::setenv("DISPLAY", display->c_str(), 1);
        s_stage = std::make_unique<EwmhStage>(*display);
        ASSERT_TRUE(s_stage->ok());
        // Read by the toolkit when it starts: a 40-point panel at the top.
        s_stage->setCardinals(s_stage->root(), "_NET_WORKAREA", {0, 40, 1280, 760});
        s_stage->sync();
        qputenv("QT_QPA_PLATFORM", "xcb");
        // Static because QGuiApplication keeps referring to argc and argv for its whole life,
        // which spans the suite.
        static int argc = 1;
        static char name[] = "WindowObservationX11Tests";
        static char* argv[] = {name, nullptr};
        s_app = std::make_unique<QGuiApplication>(argc, argv);
    }

    // Qt's connection closes first, then the stage's, and last the server is stopped.
    static void TearDownTestSuite() {
        s_app.reset();
        s_stage.reset();
        s_xvfb.reset();
    }

    // Every test stages a fresh set of windows. Windows from earlier tests stay on the server but
    // drop out of the client list, which stageDesktop replaces.
    void SetUp() override {
        if (!s_skipReason.empty()) {
            GTEST_SKIP() << s_skipReason;
        }
        ASSERT_TRUE(s_app);
        // The readers share Qt's own X connection, not the stage's.
        m_x11 = X11Connection::fromQtApplication();
        ASSERT_TRUE(m_x11);
        stageDesktop();
        m_clock.set(Clock::TimePoint{} + std::chrono::seconds(77));
    }

    // Removes the list and active-window properties a test may have changed. The next stageDesktop
    // writes them again.
    void TearDown() override {
        if (s_stage) {
            s_stage->remove(s_stage->root(), "_NET_CLIENT_LIST_STACKING");
            s_stage->remove(s_stage->root(), "_NET_ACTIVE_WINDOW");
            s_stage->sync();
        }
    }

    // Bottom to top: an editor, a full-screen browser on top of it, a tiny
    // window of the editor, a window of our own process, a minimised window
    // and an unmapped one.
    void stageDesktop() {
        EwmhStage& s = *s_stage;
        // With frame extents of 2 left, 2 right, 30 top and 2 bottom, the list frame grows to
        // {100-2, 120-30, 800+2+2, 600+30+2} = {98, 90, 804, 632}, the frame editorFromList
        // expects.
        m_editor = s.createWindow(100, 120, 800, 600);
        s.setCardinals(m_editor, "_NET_WM_PID", {kEditorPID});
        s.setWmClass(m_editor, "code", "Code");
        s.setUtf8(m_editor, "_NET_WM_NAME", "main.cpp — Code");
        s.setCardinals(m_editor, "_NET_FRAME_EXTENTS", {2, 2, 30, 2}); // left, right, top, bottom
        // 0x80000000 over 0xFFFFFFFF gives an alpha just above 0.5.
        s.setCardinals(m_editor, "_NET_WM_WINDOW_OPACITY", {0x80000000u});
        s.setAtoms(m_editor, "_NET_WM_STATE", {});
        s.map(m_editor);

        // Covers the whole 1280x800 screen and carries the full-screen state, so both the flag and
        // geometry say full screen.
        m_browser = s.createWindow(0, 0, 1280, 800);
        s.setCardinals(m_browser, "_NET_WM_PID", {kBrowserPID});
        s.setWmClass(m_browser, "navigator", "Firefox");
        s.setUtf8(m_browser, "_NET_WM_NAME", "Docs");
        s.setAtoms(m_browser, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_NORMAL"});
        s.setAtoms(m_browser, "_NET_WM_STATE", {"_NET_WM_STATE_FULLSCREEN"});
        s.map(m_browser);

        // The tiny, own, minimised and unmapped windows never appear in the expected snapshots;
        // only the editor and the browser are listed.
        m_tiny = s.createWindow(10, 10, 50, 30);
        s.setCardinals(m_tiny, "_NET_WM_PID", {kEditorPID});
        s.setWmClass(m_tiny, "code", "Code");
        s.map(m_tiny);

        m_own = s.createWindow(200, 200, 300, 200);
        // getpid() marks this window as the test process's own.
        s.setCardinals(m_own, "_NET_WM_PID", {static_cast<std::uint32_t>(::getpid())});
        s.setWmClass(m_own, "kestovar", "Kestovar");
        s.map(m_own);

        m_minimised = s.createWindow(300, 300, 400, 300);
        s.setCardinals(m_minimised, "_NET_WM_PID", {kHiddenPID});
        s.setWmClass(m_minimised, "term", "Terminal");
        s.setAtoms(m_minimised, "_NET_WM_STATE", {"_NET_WM_STATE_HIDDEN"});
        s.map(m_minimised);

        m_unmapped = s.createWindow(400, 400, 400, 300);
        s.setCardinals(m_unmapped, "_NET_WM_PID", {kHiddenPID});
        s.setWmClass(m_unmapped, "term", "Terminal");

        // Only these atoms are advertised. Removing _NET_SUPPORTED takes away accessibility
        // access, as one test shows.
        s.setAtoms(s.root(), "_NET_SUPPORTED",
                   {"_NET_CLIENT_LIST_STACKING", "_NET_ACTIVE_WINDOW", "_NET_WM_PID", "_NET_WM_STATE"});
        // Listed bottom to top, while snapshots list windows frontmost first, so the browser comes
        // before the editor.
        s.setWindows(s.root(), "_NET_CLIENT_LIST_STACKING",
                     {m_editor, m_browser, m_tiny, m_own, m_minimised, m_unmapped});
        s.setWindows(s.root(), "_NET_ACTIVE_WINDOW", {m_browser});
        // The expected cursor location is exactly this point.
        s.warpPointer(300, 200);
        s.sync();
    }

    // Sources and reader are built anew on each call. rootSpace captures the local screens by
    // reference, and screens outlives the sources in this scope.
    std::optional<WorkspaceSnapshot> read() {
        QtScreenSource screens;
        const auto rootSpace = [&screens] { return screens.rootSpace(); };
        EwmhWindowListSource windows(m_x11.get(), rootSpace);
        EwmhAccessibilityAuthorization authorization(m_x11.get());
        EwmhAccessibilitySource accessibility(m_x11.get(), rootSpace);
        EwmhFrontmostApplicationSource applications(m_x11.get());
        WorkspaceSnapshotReader reader(ScreenReader(screens, CoordinateConverter::forScreens(screens)),
                                       CoreGraphicsWindowReader(windows), authorization,
                                       AccessibilityWindowReader(accessibility, 0.2f),
                                       WindowFullscreenDetector{}, applications, m_clock);
        return reader.read();
    }

    // The list's view of the editor: no title, role or subrole, a frame widened by the frame
    // extents, and alpha scaled from the opacity cardinal.
    WindowSnapshot editorFromList() const {
        return WindowSnapshot{
            .id = m_editor,
            .ownerPID = kEditorPID,
            .ownerName = "Code",
            .title = std::nullopt,
            .frame = {98, 90, 804, 632},
            .layer = 0,
            .alpha = 0x80000000u / double(0xFFFFFFFFu),
            .isOnScreen = true,
            .isFocused = false,
            .isMinimized = false,
            .isFullScreen = false,
            .role = std::nullopt,
            .subrole = std::nullopt,
            .observationSource = WindowObservationSource::coreGraphics,
        };
    }

    // Shared by all tests of the suite and created once in SetUpTestSuite.
    static inline std::unique_ptr<Xvfb> s_xvfb;
    static inline std::unique_ptr<EwmhStage> s_stage;
    static inline std::unique_ptr<QGuiApplication> s_app;
    // Empty means the suite runs; otherwise SetUp skips with this text.
    static inline std::string s_skipReason;

    std::unique_ptr<X11Connection> m_x11;
    ManualClock m_clock;
    // Ids of the windows staged for the current test; each SetUp assigns new ones.
    xcb_window_t m_editor = 0, m_browser = 0, m_tiny = 0, m_own = 0, m_minimised = 0, m_unmapped = 0;
};

} // namespace

// With the browser active, its attributes come through accessibility and its state flag makes it
// full screen. The visible frame is the work area written before Qt started.
TEST_F(WorkspaceSnapshotReaderX11Tests, ReadsTheStagedDesktop) {
    const auto snapshot = read();
    ASSERT_TRUE(snapshot);

    // Qt's screen name serves as both id and name.
    const DisplaySnapshot display{
        .id = QGuiApplication::primaryScreen()->name().toStdString(),
        .name = QGuiApplication::primaryScreen()->name().toStdString(),
        .frame = {0, 0, 1280, 800},
        .visibleFrame = {0, 40, 1280, 760},
        .scale = 1,
        .isMain = true,
        .notchFrame = std::nullopt,
    };
    const WindowSnapshot browser{
        .id = m_browser,
        .ownerPID = kBrowserPID,
        .ownerName = "Firefox",
        .title = "Docs",
        .frame = {0, 0, 1280, 800},
        .layer = 0,
        .alpha = 1,
        .isOnScreen = true,
        .isFocused = true,
        .isMinimized = false,
        .isFullScreen = true,
        .role = "_NET_WM_WINDOW_TYPE_NORMAL",
        .subrole = std::nullopt,
        .observationSource = WindowObservationSource::accessibility,
    };
    EXPECT_EQ(*snapshot, (WorkspaceSnapshot{
                             .displays = {display},
                             .activeDisplay = display,
                             .windows = {browser, editorFromList()},
                             .activeWindow = browser,
                             .activeApplicationName = "Firefox",
                             .hasAccessibilityAccess = true,
                             .cursorLocation = {300, 200},
                             .capturedAt = Clock::TimePoint{} + std::chrono::seconds(77),
                         }));
}

// Activating the editor turns its list view into an accessibility view with a title. Its frame
// still includes the decorations, and it moves ahead of the browser.
TEST_F(WorkspaceSnapshotReaderX11Tests, TheFocusedEditorIsReadWithItsTitleAndDecorations) {
    s_stage->setWindows(s_stage->root(), "_NET_ACTIVE_WINDOW", {m_editor});
    s_stage->sync();
    const auto snapshot = read();
    ASSERT_TRUE(snapshot);
    ASSERT_TRUE(snapshot->activeWindow);
    WindowSnapshot expected = editorFromList();
    expected.title = "main.cpp — Code";
    expected.isFocused = true;
    expected.observationSource = WindowObservationSource::accessibility;
    EXPECT_EQ(*snapshot->activeWindow, expected);
    ASSERT_EQ(snapshot->windows.size(), 2u);
    EXPECT_EQ(snapshot->windows[0], expected);
    EXPECT_EQ(snapshot->windows[1].id, m_browser);
    EXPECT_EQ(snapshot->activeApplicationName, "Code");
}

// Without _NET_SUPPORTED there is no access, yet the active window is still read. The browser then
// comes from the list without a title, and geometry alone makes it full screen.
TEST_F(WorkspaceSnapshotReaderX11Tests, WithoutEwmhTheListDecidesAndGeometryFindsFullScreen) {
    s_stage->remove(s_stage->root(), "_NET_SUPPORTED");
    s_stage->sync();
    const auto snapshot = read();
    ASSERT_TRUE(snapshot);
    EXPECT_FALSE(snapshot->hasAccessibilityAccess);
    ASSERT_TRUE(snapshot->activeWindow);
    EXPECT_EQ(snapshot->activeWindow->id, m_browser);
    EXPECT_EQ(snapshot->activeWindow->title, std::nullopt);
    EXPECT_EQ(snapshot->activeWindow->observationSource, WindowObservationSource::coreGraphics);
    EXPECT_TRUE(snapshot->activeWindow->isFocused);
    // The visible frame is smaller than the screen, and the window covers it all.
    EXPECT_TRUE(snapshot->activeWindow->isFullScreen);
}

// With no active window the list order stands, with the browser on top.
TEST_F(WorkspaceSnapshotReaderX11Tests, NoActiveWindowMeansNoActiveApplication) {
    s_stage->remove(s_stage->root(), "_NET_ACTIVE_WINDOW");
    s_stage->sync();
    const auto snapshot = read();
    ASSERT_TRUE(snapshot);
    EXPECT_FALSE(snapshot->activeWindow);
    EXPECT_EQ(snapshot->activeApplicationName, "Nenhum app ativo");
    ASSERT_EQ(snapshot->windows.size(), 2u);
    EXPECT_EQ(snapshot->windows[0].id, m_browser);
    EXPECT_EQ(snapshot->windows[1], editorFromList());
}

TEST_F(WorkspaceSnapshotReaderX11Tests, AVanishedWindowInTheListIsSkipped) {
    // The middle id names no window created on the server. The reader drops it and keeps the other
    // two.
    s_stage->setWindows(s_stage->root(), "_NET_CLIENT_LIST_STACKING", {m_editor, 0x7fffff0u, m_browser});
    s_stage->sync();
    const auto snapshot = read();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->windows.size(), 2u);
}
