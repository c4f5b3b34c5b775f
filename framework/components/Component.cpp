// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/components/Component.h"

#include <algorithm>

// Registers each component with its owner and unregisters it on destruction, so deleting an owner
// takes its whole tree along.
TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {
    if (owner_)
        owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_) {
        auto& siblings = owner_->components_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void TComponent::DestroyComponents() {
    // Looks up the last entry afresh each pass, since every delete shrinks the list.
    while (!components_.empty()) {
        TComponent* last = components_.back();
        last->BeforeDestruction();
        delete last; // removes itself from components_
    }
}
