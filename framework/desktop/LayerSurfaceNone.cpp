// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// A build without Qt's private headers or libwayland-client: no window becomes a layer, and
// Wayland desktops get the plain window of a Wayland session without layer-shell.
#include "framework/components/Exception.h"
#include "framework/desktop/LayerSurface.h"

bool PrepareLayerShell() {
    return false;
}

TLayerShell::~TLayerShell() = default;

std::unique_ptr<TLayerShell> TLayerShell::Connect() {
    return nullptr;
}

// Connect never makes a shell, so nothing below can be reached.
struct TLayerSurface::Role {};
struct TLayerSurface::Travelling {};

TLayerSurface::TLayerSurface(TLayerShell& shell, QWidget& widget, TLayerKind kind)
    : shell_(shell), widget_(widget), kind_(kind) {
    throw Exception("this build of the clock cannot make Wayland layers");
}
TLayerSurface::~TLayerSurface() = default;
void TLayerSurface::SetStaysOnTop(bool) {}
void TLayerSurface::PlaceAt(QPoint) {}
void TLayerSurface::SetActive(bool) {}
void TLayerSurface::BeginTravel(QPoint, std::uint32_t) {}
QPoint TLayerSurface::TravelledTo(QPoint fallback, std::uint32_t) {
    return fallback;
}
void TLayerSurface::EndTravel(std::uint32_t) {}
bool TLayerSurface::eventFilter(QObject*, QEvent*) {
    return false;
}
void TLayerSurface::SurfaceCreated() {}
void TLayerSurface::SurfaceDestroyed() {}
