// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/desktop/LayerSurface.h"

#include "framework/components/Exception.h"
#include "framework/components/QtConvert.h"
#include "framework/desktop/Monitors.h"
#include "framework/desktop/WindowSystems.h"
#include "relative-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>
// The layer shell names an argument "namespace", a keyword of C++; everything the header
// includes is included already.
#define namespace layer_namespace
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace

#include <QGuiApplication>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>
#include <tuple>
#include <utility>
#include <vector>

namespace {
// The versions this program speaks. Layer shell 2 brought set_layer, which stay-on-top needs;
// 4 the keyboard focus a click gives.
constexpr std::uint32_t kLayerShellVersion = 4;
constexpr std::uint32_t kLayerShellLeast = 2;
constexpr std::uint32_t kRelativePointerVersion = 1;
constexpr char kNamespace[] = "quorvel";

void IgnoreGlobalRemoved(void*, wl_registry*, std::uint32_t) {}

void NoteLayerShell(void* offered, wl_registry*, std::uint32_t, const char* interface,
                    std::uint32_t version) {
    if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0 &&
        version >= kLayerShellLeast)
        *static_cast<bool*>(offered) = true;
}
const wl_registry_listener kProbeListener{NoteLayerShell, IgnoreGlobalRemoved};

QPlatformNativeInterface& Native() {
    return *QGuiApplication::platformNativeInterface();
}
} // namespace

bool PrepareLayerShell() {
    // A socket handed over by the starter can be taken only once, and it is Qt's to take.
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return false;
    // Without a runtime folder a display name leads nowhere, and libwayland would say so on
    // stderr, before the clock goes on with X or says in its own line what is missing.
    if (!qgetenv("WAYLAND_DISPLAY").startsWith('/') &&
        qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return false;
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return false;
    bool offered = false;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kProbeListener, &offered);
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    if (!answered || !offered)
        return false;
    // Qt's Wayland plugin then gives a window flagged to bypass the window manager a surface
    // without a role, which the program makes a layer.
    qputenv("QT_WAYLAND_USE_BYPASSWINDOWMANAGERHINT", "1");
    return true;
}

bool WaylandConnectionBroken() {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return false;
    auto* display = static_cast<wl_display*>(Native().nativeResourceForIntegration("wl_display"));
    return display && wl_display_get_error(display) != 0;
}

void TLayerShell::Dispatch() const {
    wl_display_dispatch_queue_pending(display, queue);
}

void TLayerShell::RoundTrip() const {
    wl_display_roundtrip_queue(display, queue);
}

// A window's focus takes Qt three answers of the compositor: the configure that says it (which
// wlroots sends once it has handled what came with the request it answers), Qt's call that
// applies it, queued, and then the sync Qt waits for before it activates the window. Each
// round trip reads Qt's events too, which Qt's own queue then hands on.
void TLayerShell::CatchUp() const {
    for (int answer = 0; answer < 3; ++answer) {
        RoundTrip();
        wl_display_dispatch_pending(display);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QWindowSystemInterface::flushWindowSystemEvents();
    }
}

TLayerShell::~TLayerShell() {
    if (relativePointers)
        zwp_relative_pointer_manager_v1_destroy(relativePointers);
    if (layerShell) {
        if (layerShellVersion >= ZWLR_LAYER_SHELL_V1_DESTROY_SINCE_VERSION)
            zwlr_layer_shell_v1_destroy(layerShell);
        else
            wl_proxy_destroy(reinterpret_cast<wl_proxy*>(layerShell));
    }
    if (registry)
        wl_registry_destroy(registry);
    if (queue) {
        wl_display_flush(display);
        wl_event_queue_destroy(queue);
    }
}

namespace {
void BindGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                std::uint32_t version) {
    auto& shell = *static_cast<TLayerShell*>(data);
    if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0 &&
        version >= kLayerShellLeast && !shell.layerShell) {
        shell.layerShellVersion = std::min(version, kLayerShellVersion);
        shell.layerShell = static_cast<zwlr_layer_shell_v1*>(wl_registry_bind(
            registry, name, &zwlr_layer_shell_v1_interface, shell.layerShellVersion));
    } else if (std::strcmp(interface, "org_kde_plasma_shell") == 0) {
        // Any KWin, since nothing tells KWin 5 from 6, which applies a change of layer.
        shell.keepsFirstLayer = true;
    } else if (std::strcmp(interface, zwp_relative_pointer_manager_v1_interface.name) == 0 &&
               !shell.relativePointers) {
        shell.relativePointers = static_cast<zwp_relative_pointer_manager_v1*>(wl_registry_bind(
            registry, name, &zwp_relative_pointer_manager_v1_interface, kRelativePointerVersion));
    }
}
const wl_registry_listener kBindListener{BindGlobal, IgnoreGlobalRemoved};
} // namespace

std::unique_ptr<TLayerShell> TLayerShell::Connect() {
    if (!qEnvironmentVariableIsSet("QT_WAYLAND_USE_BYPASSWINDOWMANAGERHINT"))
        return nullptr;
    auto* display = static_cast<wl_display*>(Native().nativeResourceForIntegration("wl_display"));
    if (!display)
        return nullptr;
    auto shell = std::make_unique<TLayerShell>();
    shell->display = display;
    shell->queue = wl_display_create_queue(display);
    // The registry, and so every object bound through it, reports to the private queue.
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), shell->queue);
    shell->registry = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    wl_registry_add_listener(shell->registry, &kBindListener, shell.get());
    shell->RoundTrip();
    if (!shell->layerShell)
        return nullptr;
    return shell;
}

// One surface's layer role, from the surface's making to its end.
struct TLayerSurface::Role {
    zwlr_layer_surface_v1* layer = nullptr;
    wl_surface* surface = nullptr; // Qt's
    QPointer<QScreen> screen;      // the output the layer was made on; it cannot change
    bool closed = false;           // the compositor took the output away
    bool pictured = false;         // Qt has painted the picture it shows with
    // What the compositor was last told: the box on the output, the layer and the keyboard.
    struct State {
        QRect box;
        std::uint32_t layer = 0;
        std::uint32_t keyboard = 0;
        bool operator==(const State&) const = default;
    };
    std::optional<State> applied;
    ~Role() {
        if (layer)
            zwlr_layer_surface_v1_destroy(layer);
    }
};

struct TLayerSurface::Travelling {
    zwp_relative_pointer_v1* pointer = nullptr;
    wl_pointer* of = nullptr; // Qt's, which goes when the seat loses its pointer
    struct Step {
        std::uint32_t time; // milliseconds, as the pointer's button events
        double dx, dy;
    };
    std::vector<Step> steps;
    bool pressed = false;
    std::uint32_t pressTime = 0;
    QPoint pressedAt; // in the window
    ~Travelling() {
        if (pointer)
            zwp_relative_pointer_v1_destroy(pointer);
    }
};

namespace {
// The size is the program's own; only the serial matters.
void OnConfigure(void*, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t,
                 std::uint32_t) {
    zwlr_layer_surface_v1_ack_configure(layer, serial);
}

template <class Role> void OnClosed(void* data, zwlr_layer_surface_v1*) {
    static_cast<Role*>(data)->closed = true;
}

template <class Travelling>
void OnRelativeMotion(void* data, zwp_relative_pointer_v1*, std::uint32_t microsHigh,
                      std::uint32_t microsLow, wl_fixed_t dx, wl_fixed_t dy, wl_fixed_t,
                      wl_fixed_t) {
    const std::uint64_t micros = (std::uint64_t{microsHigh} << 32) | microsLow;
    static_cast<Travelling*>(data)->steps.push_back({static_cast<std::uint32_t>(micros / 1000),
                                                     wl_fixed_to_double(dx),
                                                     wl_fixed_to_double(dy)});
}

// Event times wrap around every 49 days.
bool Later(std::uint32_t time, std::uint32_t than) {
    return static_cast<std::int32_t>(time - than) > 0;
}

// The screen a box is on: its output is the one the layer goes on, and the place is measured
// from its top-left corner.
QScreen* ScreenFor(const QRect& box) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    const std::vector<TRect> bounds = MonitorBounds();
    const TRect* on = MonitorOf({box.x(), box.y()}, box.width(), box.height(), bounds);
    return on ? screens[on - bounds.data()] : QGuiApplication::primaryScreen();
}

// The point of the screens nearest to a point, as the compositor keeps the pointer on them.
std::pair<double, double> OnTheScreens(double x, double y) {
    std::pair<double, double> nearest{x, y};
    double least = -1;
    for (const QScreen* screen : QGuiApplication::screens()) {
        // Up to the last fraction of the last pixel a pointer position can name.
        const QRect box = screen->geometry();
        constexpr double kLast = 1.0 / 256;
        const double nx = std::clamp(x, double(box.x()), box.x() + box.width() - kLast);
        const double ny = std::clamp(y, double(box.y()), box.y() + box.height() - kLast);
        const double distance = std::hypot(nx - x, ny - y);
        if (least < 0 || distance < least) {
            least = distance;
            nearest = {nx, ny};
        }
    }
    return nearest;
}

// Through the window itself once it exists: changing a live widget's flags would make its
// platform window anew, and the signals watched would be gone with the old one.
void SetBypass(QWidget& widget, bool bypass) {
    SetLiveWindowFlags(widget, widget.windowFlags().setFlag(Qt::BypassWindowManagerHint, bypass));
}
} // namespace

TLayerSurface::TLayerSurface(TLayerShell& shell, QWidget& widget, TLayerKind kind)
    : shell_(shell), widget_(widget), kind_(kind) {
    place_ = widget_.pos();
    SetBypass(widget_, true);
    widget_.winId();
    if (!Connect())
        throw Exception("Qt's Wayland window is not what this program was built for");
    widget_.installEventFilter(this);
    if (kind_ != TLayerKind::Clock)
        return;
    // The compositor closes a layer whose output goes; the clock is made anew on another, where
    // it keeps its place, once Qt has let the output go.
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this](QScreen* gone) {
        if (role_ && role_->screen == gone)
            QMetaObject::invokeMethod(this, &TLayerSurface::Settle, Qt::QueuedConnection);
    });
    FollowPointer();
    // Each move over the window lets the pointer's motion so far go.
    widget_.setMouseTracking(true);
}

// Qt may make the surface along with the window, long before it shows; a menu is placed and
// sized as it shows, and may be moved once it does. The motion heard while the pointer passes
// over the clock is kept only until Qt has delivered the events up to it; a press later than
// that starts its travel afresh.
bool TLayerSurface::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &widget_)
        return false;
    const QEvent::Type type = event->type();
    if (kind_ == TLayerKind::Clock && type == QEvent::Enter)
        FollowPointer();
    else if (kind_ == TLayerKind::Clock && type == QEvent::MouseMove)
        ForgetTravel(static_cast<std::uint32_t>(static_cast<QMouseEvent*>(event)->timestamp()));
    if (kind_ == TLayerKind::Menu && type == QEvent::Paint && role_ && !role_->pictured)
        TakeKeyboardWithPicture();
    // Qt makes a popup's window anew each time it shows.
    if (type == QEvent::WinIdChange)
        Connect();
    if (type == QEvent::Show || (kind_ != TLayerKind::Clock && widget_.isVisible() &&
                                 (type == QEvent::Move || type == QEvent::Resize)))
        Apply();
    return false;
}

TLayerSurface::~TLayerSurface() {
    travel_.reset();
    role_.reset();
    wl_display_flush(shell_.display);
}

// Qt makes a new surface each time the window is shown; each needs its role before Qt draws on
// it. Qt 6.4 tells of it only through a signal of its private Wayland window class.
bool TLayerSurface::Connect() {
    role_.reset();
    QWindow* window = widget_.windowHandle();
    auto* platformWindow = window ? dynamic_cast<QObject*>(window->handle()) : nullptr;
    if (!platformWindow)
        return false;
    const QMetaObject& theirs = *platformWindow->metaObject();
    const int created = theirs.indexOfSignal("wlSurfaceCreated()");
    const int destroyed = theirs.indexOfSignal("wlSurfaceDestroyed()");
    // Qt 6.8 says the surface is gone only once it is, too late for its role to go first (a
    // protocol error on newer compositors); the end of the role, which it tells of before the
    // surface goes, is the moment.
    const int roleDestroyed = theirs.indexOfSignal("surfaceRoleDestroyed()");
    if (created < 0 || destroyed < 0)
        throw Exception("Qt's Wayland plugin no longer tells when it makes a window's surface");
    const auto slot = [this](const char* name) {
        return metaObject()->method(metaObject()->indexOfSlot(name));
    };
    connect(platformWindow, theirs.method(created), this, slot("SurfaceCreated()"),
            Qt::DirectConnection);
    for (const int signal : {destroyed, roleDestroyed})
        if (signal >= 0)
            connect(platformWindow, theirs.method(signal), this, slot("SurfaceDestroyed()"),
                    Qt::DirectConnection);
    // A surface Qt made along with the window has no buffer yet either.
    if (Native().nativeResourceForWindow("surface", window))
        SurfaceCreated();
    return true;
}

void TLayerSurface::SurfaceCreated() {
    role_.reset();
    if (active_)
        Assign();
}

void TLayerSurface::SurfaceDestroyed() {
    // The role goes first: its surface is about to.
    role_.reset();
}

void TLayerSurface::Assign() {
    QWindow* window = widget_.windowHandle();
    auto* surface = static_cast<wl_surface*>(Native().nativeResourceForWindow("surface", window));
    if (!surface)
        return;
    const QRect box(kind_ == TLayerKind::Clock ? place_ : widget_.pos(), widget_.size());
    QScreen* screen = ScreenFor(box);
    auto* output = static_cast<wl_output*>(Native().nativeResourceForScreen("output", screen));
    static const zwlr_layer_surface_v1_listener listener{OnConfigure, OnClosed<Role>};
    role_ = std::make_unique<Role>();
    role_->surface = surface;
    role_->screen = screen;
    role_->layer = zwlr_layer_shell_v1_get_layer_surface(
        shell_.layerShell, surface, output, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, kNamespace);
    zwlr_layer_surface_v1_add_listener(role_->layer, &listener, role_.get());
    zwlr_layer_surface_v1_set_anchor(role_->layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                       ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
    // Measured from the output's edge, whatever panels take of it, as positions are on X.
    zwlr_layer_surface_v1_set_exclusive_zone(role_->layer, -1);
    Apply();
}

void TLayerSurface::Apply() {
    // A layer whose output is gone waits to be made anew.
    if (!role_ || !role_->screen)
        return;
    std::uint32_t layer = ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY;
    // Off top, the clock is part of the desktop under every window, where it still keeps its
    // place; an ordinary window could not be placed at all.
    if (kind_ == TLayerKind::Clock)
        layer = onTop_ ? ZWLR_LAYER_SHELL_V1_LAYER_TOP : ZWLR_LAYER_SHELL_V1_LAYER_BOTTOM;
    const QPoint origin = role_->screen->geometry().topLeft();
    const QPoint at = (kind_ == TLayerKind::Clock ? place_ : widget_.pos()) - origin;
    // The open menu takes all the keyboard, so that its arrows, Return and Escape work wherever
    // the pointer is, once it shows. The clock takes it when clicked, where the compositor can say
    // so (the Menu key and Shift+F10 then open its menu).
    std::uint32_t keyboard = ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE;
    if (kind_ == TLayerKind::Menu && role_->pictured)
        keyboard = ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE;
    else if (kind_ == TLayerKind::Clock && holdsKeyboard_)
        keyboard = ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE;
    else if (kind_ == TLayerKind::Clock && takesKeyboard_ &&
             shell_.layerShellVersion >=
                 ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND_SINCE_VERSION)
        keyboard = ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND;
    // Sway 1.10 takes the keyboard from a layer that has it on demand at any commit of a layer's
    // state, changed or not: what is already so is not said again (a click that moves nothing).
    const Role::State state{QRect(at, widget_.size()), layer, keyboard};
    if (role_->applied == state)
        return;
    role_->applied = state;
    zwlr_layer_surface_v1_set_size(role_->layer, widget_.width(), widget_.height());
    zwlr_layer_surface_v1_set_margin(role_->layer, at.y(), 0, 0, at.x());
    zwlr_layer_surface_v1_set_layer(role_->layer, layer);
    zwlr_layer_surface_v1_set_keyboard_interactivity(role_->layer, keyboard);
    wl_surface_commit(role_->surface);
    // The first commit has no picture; the compositor answers it with the configure that
    // must be acknowledged before Qt attaches one.
    shell_.RoundTrip();
}

// A menu takes the keyboard in the commit of its first picture, not before: sway 1.10 takes the
// keyboard from the clock at any commit of a layer that asks for all of it, but gives it to the
// layer only once that shows, and Qt 6.8 closes every popup of a program left without the
// keyboard meanwhile (Qt commits the new surface once before it has a picture). Asked for as
// the menu is painted, the keyboard goes from the clock to the menu at once: the request waits
// for Qt's commit of the picture painted now, made before control returns to the event loop.
void TLayerSurface::TakeKeyboardWithPicture() {
    role_->pictured = true;
    if (role_->applied)
        role_->applied->keyboard = ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE;
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        role_->layer, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
}

void TLayerSurface::Settle() {
    // A layer whose output went, or one that must move to another output, is made anew: the
    // output of a layer is fixed. Qt makes the new surface when the window shows again; the
    // surface of a window not shown yet has no picture, and takes its new role at once.
    if (!widget_.isVisible()) {
        if (role_)
            SurfaceCreated();
        return;
    }
    widget_.hide();
    widget_.show();
}

void TLayerSurface::SetStaysOnTop(bool onTop) {
    const bool changed = onTop != onTop_;
    onTop_ = onTop;
    // Made anew, the layer shows a frame without the clock; elsewhere it changes in place.
    if (changed && role_ && shell_.keepsFirstLayer)
        Settle();
    else
        Apply();
}

void TLayerSurface::SetTakesKeyboard(bool takes) {
    if (takes == takesKeyboard_)
        return;
    takesKeyboard_ = takes;
    Apply();
}

void TLayerSurface::SetHoldsKeyboard(bool holds) {
    if (holds == holdsKeyboard_)
        return;
    holdsKeyboard_ = holds;
    Apply();
}

void TLayerSurface::PlaceAt(QPoint place) {
    place_ = place;
    if (!role_)
        return;
    shell_.Dispatch();
    if (role_->closed || ScreenFor(QRect(place_, widget_.size())) != role_->screen)
        Settle();
    else
        Apply();
}

void TLayerSurface::SetActive(bool active) {
    active_ = active;
    SetBypass(widget_, active);
}

void TLayerSurface::FollowPointer() {
    auto* pointer = static_cast<wl_pointer*>(Native().nativeResourceForIntegration("wl_pointer"));
    if (!shell_.relativePointers || (travel_ && travel_->of == pointer))
        return;
    travel_.reset();
    if (!pointer)
        return;
    static const zwp_relative_pointer_v1_listener listener{OnRelativeMotion<Travelling>};
    travel_ = std::make_unique<Travelling>();
    travel_->of = pointer;
    travel_->pointer =
        zwp_relative_pointer_manager_v1_get_relative_pointer(shell_.relativePointers, pointer);
    zwp_relative_pointer_v1_add_listener(travel_->pointer, &listener, travel_.get());
    wl_display_flush(shell_.display);
}

void TLayerSurface::ForgetTravel(std::uint32_t until) {
    if (!travel_ || travel_->pressed)
        return;
    shell_.Dispatch();
    std::erase_if(travel_->steps, [until](const auto& step) { return !Later(step.time, until); });
}

void TLayerSurface::BeginTravel(QPoint at, std::uint32_t pressed) {
    FollowPointer();
    if (!travel_)
        return;
    ForgetTravel(pressed);
    travel_->pressed = true;
    travel_->pressTime = pressed;
    travel_->pressedAt = at;
}

QPoint TLayerSurface::TravelledTo(QPoint fallback, std::uint32_t released) {
    if (!travel_ || !travel_->pressed)
        return fallback;
    // Qt has read the release, so every motion before it waits in the queue.
    shell_.Dispatch();
    // The device goes on where the pointer stops at the edge of the screens.
    const QPoint start = place_ + travel_->pressedAt;
    double x = start.x();
    double y = start.y();
    bool moved = false;
    for (const auto& step : travel_->steps) {
        if (Later(step.time, travel_->pressTime) && !Later(step.time, released)) {
            std::tie(x, y) = OnTheScreens(x + step.dx, y + step.dy);
            moved = true;
        }
    }
    // A pointer that says only where it is (a tablet, a virtual machine's) reports no travel
    // on KWin, which measures from where the window is.
    if (!moved)
        return fallback;
    return travel_->pressedAt + QPoint(static_cast<int>(std::lround(x)) - start.x(),
                                       static_cast<int>(std::lround(y)) - start.y());
}

void TLayerSurface::EndTravel(std::uint32_t released) {
    if (!travel_)
        return;
    travel_->pressed = false;
    ForgetTravel(released);
}
