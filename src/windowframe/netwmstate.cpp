#include "windowframe/netwmstate.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QVector>
#include <QWidget>
#include <QWindow>

#if VIRDELON_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <utility>
#endif

namespace windowframe::netwmstate {

#if VIRDELON_XCB
namespace {

// Server-assigned ids of the property names used here; one that could not be fetched stays
// XCB_ATOM_NONE.
struct Atoms {
    xcb_atom_t state = XCB_ATOM_NONE;
    xcb_atom_t vertical = XCB_ATOM_NONE;
    xcb_atom_t horizontal = XCB_ATOM_NONE;
    xcb_atom_t hidden = XCB_ATOM_NONE;
    xcb_atom_t wmState = XCB_ATOM_NONE;
};

// xcb allocates replies with malloc, so they must go back through free, not delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, FreeReply>;

xcb_connection_t* connection()
{
    // Null before the application object exists and on a platform other than X11; callers take
    // that as nothing to do.
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Asked for together, one round trip, once a run.
const Atoms& atoms(xcb_connection_t* connection)
{
    static const Atoms known = [connection] {
        // The order has to match the fields of Atoms, which are filled by position below.
        const char* names[] = {"_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT",
                               "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_HIDDEN", "WM_STATE"};
        constexpr int count = int(std::size(names));
        xcb_intern_atom_cookie_t cookies[count];
        // All requests go out before the first reply is awaited; waiting inside this loop would
        // cost five round trips instead of one.
        for (int i = 0; i < count; ++i)
            cookies[i] = xcb_intern_atom(connection, 0, uint16_t(qstrlen(names[i])), names[i]);
        xcb_atom_t found[count];
        for (int i = 0; i < count; ++i) {
            const ReplyPointer<xcb_intern_atom_reply_t> reply(
                xcb_intern_atom_reply(connection, cookies[i], nullptr));
            found[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        }
        return Atoms{found[0], found[1], found[2], found[3], found[4]};
    }();
    return known;
}

xcb_window_t nativeWindow(QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    // A widget without a window handle yields XCB_WINDOW_NONE, on which callers return early.
    return handle ? xcb_window_t(handle->winId()) : xcb_window_t(XCB_WINDOW_NONE);
}

QVector<xcb_atom_t> stateAtoms(xcb_connection_t* connection, xcb_window_t window,
                               const Atoms& known)
{
    // Reads without deleting, from the start, at most 64 units of 32 bits, that is 64 atoms.
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, known.state, XCB_ATOM_ATOM, 0, 64);
    const ReplyPointer<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, cookie, nullptr));
    // A window without the property answers with type none and format 0, and so counts as holding
    // no atoms.
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return {};
    const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes and an atom takes four: 12 bytes make 3 atoms.
    return QVector<xcb_atom_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

// Tells the changes of one window's _NET_WM_STATE, read from the window system's events as the
// toolkit receives them.
class StateChangeFilter : public QObject, public QAbstractNativeEventFilter {
public:
    StateChangeFilter(QWidget* window, QObject* owner, std::function<void()> changed,
                      xcb_atom_t state)
        : QObject(owner), window_(window), changed_(std::move(changed)), state_(state)
    {
        // The filter is installed for the whole application, so it sees events of other windows
        // too and has to sort them out itself.
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~StateChangeFilter() override
    {
        // The application object may already be gone when the owner is destroyed.
        if (QCoreApplication* application = QCoreApplication::instance())
            application->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t" || !window_)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event sent by a client through SendEvent. Masked off, 156 (128 +
        // 28) still counts as a property notify, 28.
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        const QWindow* handle = window_->windowHandle();
        if (notify->atom == state_ && handle && notify->window == xcb_window_t(handle->winId()))
            changed_();
        // False even after a match: the toolkit must still receive the event, which it handles
        // after `changed_` has run.
        return false;
    }

private:
    // Turns null when the window is destroyed, since the owner, and with it this filter, may live
    // longer.
    QPointer<QWidget> window_;
    std::function<void()> changed_;
    xcb_atom_t state_;
};

} // namespace

std::optional<Stretched> maximised(QWidget* window)
{
    xcb_connection_t* x = connection();
    const xcb_window_t id = x ? nativeWindow(window) : xcb_window_t(XCB_WINDOW_NONE);
    if (id == XCB_WINDOW_NONE)
        return std::nullopt;
    const Atoms& known = atoms(x);
    const QVector<xcb_atom_t> held = stateAtoms(x, id, known);
    // With no atoms held this stays empty, which means not maximised, unlike the nullopt above,
    // which means not known.
    Stretched directions;
    directions.setFlag(Stretch::vertically, held.contains(known.vertical));
    directions.setFlag(Stretch::horizontally, held.contains(known.horizontal));
    return directions;
}

void setBeforeMap(QWidget* window, Stretched directions)
{
    xcb_connection_t* x = connection();
    const xcb_window_t id = x ? nativeWindow(window) : xcb_window_t(XCB_WINDOW_NONE);
    if (id == XCB_WINDOW_NONE)
        return;
    const Atoms& known = atoms(x);
    QVector<xcb_atom_t> held = stateAtoms(x, id, known);
    // Both directions go before the wanted ones are added, so none is doubled and an old one does
    // not linger: vertical, hidden and another atom, given horizontally, become that other atom
    // and horizontal.
    held.removeAll(known.vertical);
    held.removeAll(known.horizontal);
    held.removeAll(known.hidden);
    if (directions.testFlag(Stretch::vertically))
        held.append(known.vertical);
    if (directions.testFlag(Stretch::horizontally))
        held.append(known.horizontal);
    if (held.isEmpty())
        xcb_delete_property(x, id, known.state);
    else
        xcb_change_property(x, XCB_PROP_MODE_REPLACE, id, known.state, XCB_ATOM_ATOM, 32,
                            uint32_t(held.size()), held.constData());
    // xcb buffers requests; without the flush the property might reach the server only after the
    // window is mapped.
    xcb_flush(x);
}

void forgetMinimised(QWidget* window)
{
    xcb_connection_t* x = connection();
    const xcb_window_t id = x ? nativeWindow(window) : xcb_window_t(XCB_WINDOW_NONE);
    if (id == XCB_WINDOW_NONE || !(window->windowState() & Qt::WindowMinimized))
        return;
    // The toolkit reads WM_STATE as it is told of a change to it, and takes a window in the
    // normal state (ICCCM's 1) for not minimised; a withdrawn one it keeps minimised.
    const Atoms& known = atoms(x);
    // WM_STATE holds two 32-bit values, the state and the icon window, here none.
    const uint32_t normalState[] = {1, XCB_WINDOW_NONE};
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, id, known.wmState, known.wmState, 32, 2,
                        normalState);
    // Processes events, so the toolkit reads the normal state while it is still there; deleting
    // the property first would leave it nothing to read. Other pending handlers may run in here
    // too.
    QGuiApplication::sync();
    // A withdrawn window's own again: the window manager sets it once it maps the window.
    xcb_delete_property(x, id, known.wmState);
    xcb_flush(x);
}

void watchChanges(QWidget* window, QObject* owner, std::function<void()> changed)
{
    xcb_connection_t* x = connection();
    if (!x)
        return;
    // Not kept in a variable: `owner` is its QObject parent and deletes it, which ends the watch.
    // Each call adds another filter, so watching twice calls back twice.
    new StateChangeFilter(window, owner, std::move(changed), atoms(x).state);
}

bool onXWayland()
{
    xcb_connection_t* x = connection();
    if (!x)
        return false;
    // Asked of the server once a run; later calls return the kept answer.
    static const bool xwayland = [x] {
        const char name[] = "XWAYLAND";
        // The length leaves out the closing zero: the array has 9 bytes, the name 8.
        const ReplyPointer<xcb_query_extension_reply_t> reply(xcb_query_extension_reply(
            x, xcb_query_extension(x, uint16_t(sizeof name - 1), name), nullptr));
        return reply && reply->present;
    }();
    return xwayland;
}

void askFor(QWidget* window, Stretched directions)
{
    xcb_connection_t* x = connection();
    const xcb_window_t id = x ? nativeWindow(window) : xcb_window_t(XCB_WINDOW_NONE);
    // An empty request must stop here, because `first` below would otherwise come out as
    // horizontal.
    if (id == XCB_WINDOW_NONE || !directions)
        return;
    const Atoms& known = atoms(x);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = known.state;
    constexpr uint32_t add = 1;
    constexpr uint32_t fromAnApplication = 1;
    const xcb_atom_t first =
        directions.testFlag(Stretch::vertically) ? known.vertical : known.horizontal;
    // One message carries up to two atoms, so a full maximise is asked for in one step: both ways
    // gives vertical and horizontal, one way gives that atom and none.
    const xcb_atom_t second =
        directions == stretchedBothWays ? known.horizontal : xcb_atom_t(XCB_ATOM_NONE);
    message.data.data32[0] = add;
    message.data.data32[1] = first;
    message.data.data32[2] = second;
    message.data.data32[3] = fromAnApplication;
    // Sent to the root window with the substructure masks, which is how a window manager receives
    // requests about a mapped window.
    xcb_send_event(x, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(x);
}

void askForColumn(QWidget* window, QRect client)
{
    xcb_connection_t* x = connection();
    const xcb_window_t id = x ? nativeWindow(window) : xcb_window_t(XCB_WINDOW_NONE);
    if (id == XCB_WINDOW_NONE)
        return;
    // In the window system's pixels: the toolkit keeps a screen's corner where the window system
    // has it and scales what lies from there. The window's gravity is static, so the place is the
    // client area's own.
    const QScreen* screen = window->screen();
    const QPoint corner = screen ? screen->geometry().topLeft() : QPoint();
    const qreal scale = window->devicePixelRatioF();
    // With the screen's corner at x 1920 and scale 2, a client at x 2020 and 400 wide becomes 1920
    // + 100 * 2 = 2120 and 800 wide.
    const QRect native(corner + (client.topLeft() - corner) * scale, client.size() * scale);
    // Values are matched to the mask's bits from the lowest up, so x has to come before width. A
    // negative x keeps its bits through the cast.
    const uint32_t values[] = {uint32_t(native.x()), uint32_t(native.width())};
    xcb_configure_window(x, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_WIDTH, values);
    xcb_flush(x);
}

#else

// Without xcb the state is unknown, which callers must tell apart from an empty set of directions.
std::optional<Stretched> maximised(QWidget*)
{
    return std::nullopt;
}

void setBeforeMap(QWidget*, Stretched) {}

void forgetMinimised(QWidget*) {}

void watchChanges(QWidget*, QObject*, std::function<void()>) {}

bool onXWayland()
{
    return false;
}

void askFor(QWidget*, Stretched) {}

void askForColumn(QWidget*, QRect) {}

#endif

} // namespace windowframe::netwmstate
