// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Properties in the style the clock's code is written in: `Timer->Interval = 901;`,
// `int x = Form1->Left;`. Each property forwards to its owner's getter and setter.
#pragma once

#include <type_traits>

template <class Owner, class T, T (Owner::*Get)() const, void (Owner::*Set)(T)> class Property {
  public:
    explicit Property(Owner* owner) : owner_(owner) {}
    Property(const Property&) = delete;

    operator T() const { return (owner_->*Get)(); }
    T value() const { return (owner_->*Get)(); }
    Property& operator=(T value) {
        (owner_->*Set)(value);
        return *this;
    }
    Property& operator=(const Property& other) { return *this = other.value(); }

  private:
    Owner* owner_;
};

template <class Owner, class T, T (Owner::*Get)() const> class ReadOnlyProperty {
  public:
    explicit ReadOnlyProperty(Owner* owner) : owner_(owner) {}
    ReadOnlyProperty(const ReadOnlyProperty&) = delete;
    ReadOnlyProperty& operator=(const ReadOnlyProperty&) = delete;

    operator T() const { return (owner_->*Get)(); }
    T operator->() const requires std::is_pointer_v<T> { return (owner_->*Get)(); }

  private:
    Owner* owner_;
};
