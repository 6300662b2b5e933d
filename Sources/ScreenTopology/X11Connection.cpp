/*
 * Reads EWMH and ICCCM properties of the root window and of client windows over an XCB connection
 * owned elsewhere. The factories build an Impl holding the connection, the library's interned EWMH
 * atoms, three extra atoms and the chosen root. Every query sends its requests and takes the
 * replies through `take`, which frees any error so that it never reaches the event queue.
 * `values`, `text` and `firstCardinal` decode a reply and give nothing for a missing or mistyped
 * property. `readClients` sends every request for every window first, then collects the replies in
 * the same order.
 */
#include "ScreenTopology/X11Connection.h"

#include <QtGui/QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// XCB replies and errors are allocated with malloc, so they are released with free.
template <typename T>
struct FreeDeleter {
    void operator()(T* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter<T>>;

// Takes a reply and drops its error, so that errors of our reads never reach
// the owner's event queue.
template <typename T, typename Cookie, typename Fn>
Reply<T> take(xcb_connection_t* c, Fn replyFn, Cookie cookie) {
    // Passing an error pointer makes XCB hand a failed request's error back here instead of
    // queueing it as an event; the reply is then null.
    xcb_generic_error_t* error = nullptr;
    Reply<T> reply{replyFn(c, cookie, &error)};
    std::free(error);
    return reply;
}

xcb_get_property_cookie_t requestProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                          xcb_atom_t type, std::uint32_t longLength) {
    // No delete, offset zero; `longLength` counts 32-bit units, so 256 asks for at most 1024 bytes
    // and a longer value is cut.
    return xcb_get_property(c, 0, window, property, type, 0, longLength);
}

// The values of a property of the expected type and format; nothing when the
// property is missing or of another kind.
template <typename T>
std::optional<std::vector<T>> values(const xcb_get_property_reply_t* reply, xcb_atom_t type) {
    // The format is the element width in bits: 8 for char, 32 for atoms, windows and cardinals.
    constexpr std::uint8_t kFormat = sizeof(T) * 8;
    // When the stored type differs from the requested one, the server reports the actual type with
    // no value, and this check turns that into nothing.
    if (!reply || reply->type != type || reply->format != kFormat) {
        return std::nullopt;
    }
    const int length = xcb_get_property_value_length(reply);
    if (length < 0) {
        return std::nullopt;
    }
    // The byte length is divided down, so a trailing partial element is dropped.
    const auto count = static_cast<std::size_t>(length) / sizeof(T);
    std::vector<T> result(count);
    // Skipping the copy for an empty value avoids calling memcpy with the pointer of an empty
    // vector.
    if (count > 0) {
        std::memcpy(result.data(), xcb_get_property_value(reply), count * sizeof(T));
    }
    return result;
}

std::optional<std::string> text(const xcb_get_property_reply_t* reply, xcb_atom_t type) {
    auto bytes = values<char>(reply, type);
    if (!bytes) {
        return std::nullopt;
    }
    // Some clients end the text with NUL; the name ends there.
    std::string result(bytes->begin(), bytes->end());
    // An empty property or one starting with NUL yields an empty string, not nothing.
    if (const auto nul = result.find('\0'); nul != std::string::npos) {
        result.resize(nul);
    }
    return result;
}

std::optional<std::uint32_t> firstCardinal(const xcb_get_property_reply_t* reply) {
    auto cardinals = values<std::uint32_t>(reply, XCB_ATOM_CARDINAL);
    // A property present but holding no value counts as absent.
    if (!cardinals || cardinals->empty()) {
        return std::nullopt;
    }
    return cardinals->front();
}

// Used for the WM_CLASS parts, so an empty instance or class becomes absent.
std::optional<std::string> nonEmpty(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    return std::string(text);
}

} // namespace

struct X11Connection::Impl {
    xcb_connection_t* connection = nullptr;
    // Zero-initialised so that the destructor's wipe has defined state to work on before any atoms
    // are interned.
    xcb_ewmh_connection_t ewmh{};
    xcb_window_t root = XCB_NONE;
    xcb_atom_t opacityAtom = XCB_NONE;
    xcb_atom_t windowRoleAtom = XCB_NONE;
    xcb_atom_t gtkFrameExtentsAtom = XCB_NONE;

    ~Impl() { xcb_ewmh_connection_wipe(&ewmh); }

    // Only the four flags are read; other state atoms are ignored, and an empty list gives all
    // flags false rather than nothing.
    std::optional<EwmhWindowStates> states(const xcb_get_property_reply_t* reply) const {
        auto atoms = values<xcb_atom_t>(reply, XCB_ATOM_ATOM);
        if (!atoms) {
            return std::nullopt;
        }
        EwmhWindowStates result;
        for (xcb_atom_t atom : *atoms) {
            result.fullScreen |= atom == ewmh._NET_WM_STATE_FULLSCREEN;
            result.hidden |= atom == ewmh._NET_WM_STATE_HIDDEN;
            result.above |= atom == ewmh._NET_WM_STATE_ABOVE;
            result.below |= atom == ewmh._NET_WM_STATE_BELOW;
        }
        return result;
    }

    std::optional<EwmhWindowType> windowType(const xcb_get_property_reply_t* reply) const {
        auto atoms = values<xcb_atom_t>(reply, XCB_ATOM_ATOM);
        if (!atoms) {
            return std::nullopt;
        }
        // The table holds one entry per enumerator, mapping the library's atoms to the enum.
        const std::array<std::pair<xcb_atom_t, EwmhWindowType>, 14> known{{
            {ewmh._NET_WM_WINDOW_TYPE_DESKTOP, EwmhWindowType::desktop},
            {ewmh._NET_WM_WINDOW_TYPE_DOCK, EwmhWindowType::dock},
            {ewmh._NET_WM_WINDOW_TYPE_TOOLBAR, EwmhWindowType::toolbar},
            {ewmh._NET_WM_WINDOW_TYPE_MENU, EwmhWindowType::menu},
            {ewmh._NET_WM_WINDOW_TYPE_UTILITY, EwmhWindowType::utility},
            {ewmh._NET_WM_WINDOW_TYPE_SPLASH, EwmhWindowType::splash},
            {ewmh._NET_WM_WINDOW_TYPE_DIALOG, EwmhWindowType::dialog},
            {ewmh._NET_WM_WINDOW_TYPE_DROPDOWN_MENU, EwmhWindowType::dropdownMenu},
            {ewmh._NET_WM_WINDOW_TYPE_POPUP_MENU, EwmhWindowType::popupMenu},
            {ewmh._NET_WM_WINDOW_TYPE_TOOLTIP, EwmhWindowType::tooltip},
            {ewmh._NET_WM_WINDOW_TYPE_NOTIFICATION, EwmhWindowType::notification},
            {ewmh._NET_WM_WINDOW_TYPE_COMBO, EwmhWindowType::combo},
            {ewmh._NET_WM_WINDOW_TYPE_DND, EwmhWindowType::dnd},
            {ewmh._NET_WM_WINDOW_TYPE_NORMAL, EwmhWindowType::normal},
        }};
        // Listed in the client's order of preference: the first one we know wins.
        for (xcb_atom_t atom : *atoms) {
            // The outer loop runs over the client's atoms, so the client's order decides: a window
            // listing DIALOG then NORMAL is a dialog. A list with only unknown atoms gives
            // nothing.
            for (const auto& [candidate, type] : known) {
                if (atom == candidate) {
                    return type;
                }
            }
        }
        return std::nullopt;
    }
};

std::unique_ptr<X11Connection> X11Connection::fromQtApplication() {
    // `qGuiApp` is null before the application object exists, and `nativeInterface` gives null on
    // platforms other than X11.
    if (!qGuiApp) {
        return nullptr;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) {
        return nullptr;
    }
    // The toolkit opened the display named by DISPLAY; its screen part names the root.
    int screenNumber = 0;
    const QByteArray display = qgetenv("DISPLAY");
    char* host = nullptr;
    int displayNumber = 0;
    // `xcb_parse_display` splits a value such as host:display.screen; when DISPLAY is empty or
    // does not parse, screen 0 is used.
    if (display.isEmpty() || !xcb_parse_display(display.constData(), &host, &displayNumber, &screenNumber)) {
        screenNumber = 0;
    }
    // The host string is allocated by the parser and is not needed; freeing null is harmless when
    // nothing was set.
    std::free(host);
    return borrow(x11->connection(), screenNumber);
}

std::unique_ptr<X11Connection> X11Connection::borrow(xcb_connection_t* connection, int screenNumber) {
    if (!connection || xcb_connection_has_error(connection)) {
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->connection = connection;
    // The library's intern requests and the three below all go out before any reply is awaited.
    xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(connection, &impl->ewmh);
    const auto intern = [&](std::string_view name) {
        return xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    };
    const auto opacityCookie = intern("_NET_WM_WINDOW_OPACITY");
    const auto roleCookie = intern("WM_WINDOW_ROLE");
    const auto gtkExtentsCookie = intern("_GTK_FRAME_EXTENTS");
    // On failure the ewmh library wipes its own state.
    if (!cookies || !xcb_ewmh_init_atoms_replies(&impl->ewmh, cookies, nullptr)) {
        // Reset so that ~Impl does not wipe again what the library already wiped.
        impl->ewmh = {};
        // The three pending replies are still collected and freed so they do not stay queued on
        // the connection.
        take<xcb_intern_atom_reply_t>(connection, xcb_intern_atom_reply, opacityCookie);
        take<xcb_intern_atom_reply_t>(connection, xcb_intern_atom_reply, roleCookie);
        take<xcb_intern_atom_reply_t>(connection, xcb_intern_atom_reply, gtkExtentsCookie);
        return nullptr;
    }
    const auto atom = [&](xcb_intern_atom_cookie_t cookie) {
        auto reply = take<xcb_intern_atom_reply_t>(connection, xcb_intern_atom_reply, cookie);
        // A failed intern leaves XCB_NONE, and reads of that property then find nothing, so the
        // matching member stays absent.
        return reply ? reply->atom : XCB_NONE;
    };
    impl->opacityAtom = atom(opacityCookie);
    impl->windowRoleAtom = atom(roleCookie);
    impl->gtkFrameExtentsAtom = atom(gtkExtentsCookie);
    // Checked only after every reply has been taken; on this return the Impl's destructor wipes
    // the EWMH state.
    if (screenNumber < 0 || screenNumber >= impl->ewmh.nb_screens) {
        return nullptr;
    }
    impl->root = impl->ewmh.screens[screenNumber]->root;
    // Built with `new` because the constructor is private and out of make_unique's reach.
    return std::unique_ptr<X11Connection>(new X11Connection(std::move(impl)));
}

X11Connection::X11Connection(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

X11Connection::~X11Connection() = default;

bool X11Connection::supportsEwmh() const {
    auto* c = m_impl->connection;
    // One unit is enough here, since only whether the list has an atom matters.
    auto reply = take<xcb_get_property_reply_t>(
        c, xcb_get_property_reply,
        requestProperty(c, m_impl->root, m_impl->ewmh._NET_SUPPORTED, XCB_ATOM_ATOM, 1));
    auto atoms = values<xcb_atom_t>(reply.get(), XCB_ATOM_ATOM);
    return atoms && !atoms->empty();
}

std::optional<std::vector<std::uint32_t>> X11Connection::clientListStacking() const {
    auto* c = m_impl->connection;
    // Enough for 16k windows; a longer list is cut at the top of the stack.
    auto reply = take<xcb_get_property_reply_t>(
        c, xcb_get_property_reply,
        requestProperty(c, m_impl->root, m_impl->ewmh._NET_CLIENT_LIST_STACKING, XCB_ATOM_WINDOW, 16384));
    // A missing property gives nothing, while a property present but empty gives an empty list.
    return values<std::uint32_t>(reply.get(), XCB_ATOM_WINDOW);
}

std::optional<std::uint32_t> X11Connection::activeWindow() const {
    auto* c = m_impl->connection;
    auto reply = take<xcb_get_property_reply_t>(
        c, xcb_get_property_reply,
        requestProperty(c, m_impl->root, m_impl->ewmh._NET_ACTIVE_WINDOW, XCB_ATOM_WINDOW, 1));
    auto windows = values<std::uint32_t>(reply.get(), XCB_ATOM_WINDOW);
    // A stored None means that no window is active.
    if (!windows || windows->empty() || windows->front() == XCB_NONE) {
        return std::nullopt;
    }
    return windows->front();
}

std::optional<X11ClientWindow> X11Connection::activeClient() const {
    const auto active = activeWindow();
    if (!active) {
        return std::nullopt;
    }
    // A single-window read, so the full record is available even though only the pid decides.
    auto clients = readClients({*active});
    if (clients.empty() || !clients.front().pid) {
        return std::nullopt;
    }
    return std::move(clients.front());
}

std::vector<X11ClientWindow> X11Connection::readClients(const std::vector<std::uint32_t>& windows) const {
    auto* c = m_impl->connection;
    const auto& ewmh = m_impl->ewmh;
    // One set of cookies per window, kept until its replies are taken in the second loop.
    struct Cookies {
        xcb_get_property_cookie_t pid, wmClass, name, role, frameExtents, gtkFrameExtents, state, type,
            opacity;
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t origin;
    };
    std::vector<Cookies> cookies;
    cookies.reserve(windows.size());
    // Sending everything first lets the whole batch share one round trip instead of one per
    // request.
    for (xcb_window_t w : windows) {
        // Lengths in 32-bit units: WM_CLASS up to 1024 bytes, the name up to 4096, up to 64 states
        // and 32 types. Translating (0, 0) to the root gives the client's inner origin in root
        // pixels.
        cookies.push_back(Cookies{
            .pid = requestProperty(c, w, ewmh._NET_WM_PID, XCB_ATOM_CARDINAL, 1),
            .wmClass = requestProperty(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 256),
            .name = requestProperty(c, w, ewmh._NET_WM_NAME, ewmh.UTF8_STRING, 1024),
            .role = requestProperty(c, w, m_impl->windowRoleAtom, XCB_ATOM_STRING, 256),
            .frameExtents = requestProperty(c, w, ewmh._NET_FRAME_EXTENTS, XCB_ATOM_CARDINAL, 4),
            .gtkFrameExtents = requestProperty(c, w, m_impl->gtkFrameExtentsAtom, XCB_ATOM_CARDINAL, 4),
            .state = requestProperty(c, w, ewmh._NET_WM_STATE, XCB_ATOM_ATOM, 64),
            .type = requestProperty(c, w, ewmh._NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM, 32),
            .opacity = requestProperty(c, w, m_impl->opacityAtom, XCB_ATOM_CARDINAL, 1),
            .attributes = xcb_get_window_attributes(c, w),
            .geometry = xcb_get_geometry(c, w),
            .origin = xcb_translate_coordinates(c, w, m_impl->root, 0, 0),
        });
    }

    std::vector<X11ClientWindow> clients;
    clients.reserve(windows.size());
    // Replies are taken in request order; each take also releases an unused cookie's slot, so
    // every cookie is collected exactly once.
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const Cookies& k = cookies[i];
        const auto property = [&](xcb_get_property_cookie_t cookie) {
            return take<xcb_get_property_reply_t>(c, xcb_get_property_reply, cookie);
        };
        X11ClientWindow client;
        client.window = windows[i];
        // The pid is absent unless the property is a non-empty 32-bit CARDINAL.
        client.pid = firstCardinal(property(k.pid).get());
        // Example: "xterm\0XTerm\0" gives the name "xterm" and the class "XTerm"; without a first
        // NUL, the class stays absent.
        if (auto wmClass = values<char>(property(k.wmClass).get(), XCB_ATOM_STRING)) {
            // Two NUL-terminated texts: the instance, then the class.
            const std::string_view all(wmClass->data(), wmClass->size());
            const auto split = all.find('\0');
            client.wmClassName = nonEmpty(all.substr(0, split));
            if (split != std::string_view::npos) {
                const std::string_view rest = all.substr(split + 1);
                client.wmClassClass = nonEmpty(rest.substr(0, rest.find('\0')));
            }
        }
        // Only `_NET_WM_NAME` of type UTF8_STRING is read.
        client.name = text(property(k.name).get(), ewmh.UTF8_STRING);
        client.windowRole = text(property(k.role).get(), XCB_ATOM_STRING);
        const auto extents = values<std::uint32_t>(property(k.frameExtents).get(), XCB_ATOM_CARDINAL);
        const auto gtkExtents = values<std::uint32_t>(property(k.gtkFrameExtents).get(), XCB_ATOM_CARDINAL);
        client.states = m_impl->states(property(k.state).get());
        client.windowType = m_impl->windowType(property(k.type).get());
        if (auto opacity = firstCardinal(property(k.opacity).get())) {
            // The full 32-bit range maps to 0 to 1: 0xFFFFFFFF gives 1.0, and 0x7FFFFFFF gives
            // about 0.5.
            client.opacity = static_cast<double>(*opacity) / 0xFFFFFFFFu;
        }
        if (auto attributes =
                take<xcb_get_window_attributes_reply_t>(c, xcb_get_window_attributes_reply, k.attributes)) {
            client.isViewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        }
        auto geometry = take<xcb_get_geometry_reply_t>(c, xcb_get_geometry_reply, k.geometry);
        auto origin = take<xcb_translate_coordinates_reply_t>(c, xcb_translate_coordinates_reply, k.origin);
        // When either reply is missing, for example because the window vanished, the frame stays
        // absent.
        if (geometry && origin) {
            // Decorations drawn by the window manager lie outside the client
            // (_NET_FRAME_EXTENTS); shadows drawn by the client lie inside it
            // (_GTK_FRAME_EXTENTS). Both as left, right, top, bottom.
            double left = geometry->border_width, right = geometry->border_width;
            double top = geometry->border_width, bottom = geometry->border_width;
            // Extents count only when all four values are present.
            if (extents && extents->size() == 4) {
                left += (*extents)[0];
                right += (*extents)[1];
                top += (*extents)[2];
                bottom += (*extents)[3];
            }
            // GTK extents are used only when they leave a positive width and height: 20 + 20 on an
            // 800-pixel client passes, 400 + 400 does not.
            if (gtkExtents && gtkExtents->size() == 4 &&
                double((*gtkExtents)[0]) + (*gtkExtents)[1] < geometry->width &&
                double((*gtkExtents)[2]) + (*gtkExtents)[3] < geometry->height) {
                left -= (*gtkExtents)[0];
                right -= (*gtkExtents)[1];
                top -= (*gtkExtents)[2];
                bottom -= (*gtkExtents)[3];
            }
            // Example: client origin (100, 50), size 800 × 600, no border, frame extents 2, 2, 30,
            // 2 give (98, 20, 804, 632).
            client.frame = Rect{origin->dst_x - left, origin->dst_y - top, geometry->width + left + right,
                                geometry->height + top + bottom};
        }
        clients.push_back(std::move(client));
    }
    return clients;
}
