#pragma once

#include "ScreenTopology/X11ClientWindow.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct xcb_connection_t;

// EWMH reads on an X connection that someone else owns (the toolkit's own in
// the app). Requests only: events stay with the owner. Replies and errors are
// taken here, so a window that vanishes between two reads is just absent.
class X11Connection {
public:
    // The toolkit's own connection when the application runs on X11; nothing
    // under Wayland, offscreen or before the application object exists.
    static std::unique_ptr<X11Connection> fromQtApplication();

    // Borrows `connection`, which must outlive this object; nothing when the
    // connection is broken or `screenNumber` does not exist.
    static std::unique_ptr<X11Connection> borrow(xcb_connection_t* connection, int screenNumber);

    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    // Whether a window manager announces EWMH on the root window (`_NET_SUPPORTED`).
    bool supportsEwmh() const;
    // `_NET_CLIENT_LIST_STACKING` as stored: bottom to top.
    std::optional<std::vector<std::uint32_t>> clientListStacking() const;
    // `_NET_ACTIVE_WINDOW`; nothing when unset or None.
    std::optional<std::uint32_t> activeWindow() const;
    // The active window's record; nothing when there is none or it names no
    // process, since it cannot then be tied to an application.
    std::optional<X11ClientWindow> activeClient() const;
    // One record per window, in the given order; requests for all of them go
    // out before the first reply is awaited.
    std::vector<X11ClientWindow> readClients(const std::vector<std::uint32_t>& windows) const;

private:
    struct Impl;
    explicit X11Connection(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};
