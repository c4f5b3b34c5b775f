// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Ownership: a component is destroyed by its owner, after the components it owns.
#pragma once

#include "framework/components/Types.h"

#include <string>
#include <vector>

class TComponent : public TObject {
  public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    // Runs before the destructor chain, while the whole object is still alive.
    virtual void BeforeDestruction() {}

    std::string Name;

  protected:
    const std::vector<TComponent*>& Components() const { return components_; }
    // Destroys the owned components, last created first.
    void DestroyComponents();

  private:
    TComponent* owner_;
    std::vector<TComponent*> components_;
};
