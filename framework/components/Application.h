// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The application object: the event loop, the forms it owns, the error box and the clock.
#pragma once

#include "framework/components/Component.h"
#include "framework/components/Exception.h"
#include "framework/components/LocalClock.h"
#include "framework/components/Property.h"

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

class QApplication;
class TForm;
class TWindowSystem;

class TApplication : public TComponent {
  private:
    std::string GetTitle() const { return title_; }
    void SetTitle(std::string value);

  public:
    // Makes the Qt application unless one exists already (as in tests).
    TApplication(int& argc, char** argv);
    TApplication();
    ~TApplication() override;

    void Initialize();
    Property<TApplication, std::string, &TApplication::GetTitle, &TApplication::SetTitle> Title{
        this};
    // The window icon from a built-in bitmap; pixels of transparentColor are left out.
    void SetIcon(const std::string& resource, TColor transparentColor);

    // Creates a form of class T owned by the application, the way a form is brought to
    // life: `reference` set to its storage before the constructor runs, then OnCreate,
    // then the form shows if it is marked visible. The first form created becomes the main
    // form. If the constructor or OnCreate fails, the form is gone, `reference` is null
    // again and the error goes on to the caller.
    template <class T> void CreateForm(T*& reference);
    TForm* MainForm = nullptr;
    // While a form is being made (constructor and OnCreate), no timer event is handled.
    bool CreatingForm() const { return creatingForm_; }

    // Runs the event loop until Terminate.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Runs an event handler; an exception escaping it is shown and the loop goes on.
    // What the handler moved is moved and repainted when it ends (TForm::ShowHeld).
    void Dispatch(const std::function<void()>& handler);
    // Whether a handler runs; handlers nest (a menu opened in one runs ticks).
    bool Dispatching() const { return dispatching_ > 0; }
    // Shows an error in a message box captioned with the title.
    void ShowException(const std::exception& error);
    // Replaces the message box, for tests: receives the caption and the message.
    std::function<void(const std::string&, const std::string&)> ExceptionPresenter;

    TLocalClock& Clock() const { return *clock_; }
    // For tests: a clock of their own; null goes back to the system clock.
    void SetClock(TLocalClock* clock);

    // The desktop session is ending: every form saves what it would save at exit, now,
    // since the end may come any way (the session manager's word, the display going, a
    // kill). The program goes on until it is told to end.
    void SaveSession();

    // SIGTERM, SIGINT and SIGHUP end the event loop as Terminate does; Run starts this.
    void WatchTerminationSignals();

  private:
    void AdoptForm(TForm* form);
    std::vector<TForm*> Forms() const;
    // Run at exit: saves what the forms would save if the program ends without destroying
    // them.
    static void SaveAtAbruptExit();

    std::unique_ptr<QApplication> ownQtApp_;
    std::unique_ptr<TWindowSystem> windowSystem_; // goes before the Qt application
    std::string title_;
    bool terminated_ = false;
    bool running_ = false;
    bool showingError_ = false;
    bool creatingForm_ = false;
    int dispatching_ = 0;
    TSystemClock systemClock_;
    TLocalClock* clock_ = &systemClock_;
    struct SignalWatch;
    std::unique_ptr<SignalWatch> signalWatch_;
    struct SessionWatch;
    std::unique_ptr<SessionWatch> sessionWatch_;
};

extern TApplication* Application;

template <class T> void TApplication::CreateForm(T*& reference) {
    // The form's own handlers may reach it through `reference` while it is being made.
    void* storage = ::operator new(sizeof(T));
    reference = static_cast<T*>(storage);
    T* form = nullptr;
    creatingForm_ = true;
    try {
        form = new (storage) T(this);
        AdoptForm(form);
    } catch (...) {
        // A half-made form must not live on: its timer would tick on it.
        reference = nullptr;
        if (form)
            delete form;
        else
            ::operator delete(storage);
        creatingForm_ = false;
        throw;
    }
    creatingForm_ = false;
}
