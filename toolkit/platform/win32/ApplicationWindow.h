#pragma once
// The hidden window that edition A's class library keeps for the whole application. It has no
// size, so nothing of it shows but its task bar button, which carries the application title; the
// forms are owned by it and so get no button of their own. Minimising a form minimises this
// window instead, which hides every form it owns; restoring it from the task bar brings them
// back. Closing it from the task bar closes the main form.

#include "toolkit/platform/windows/Win32.h"

#include <string>

namespace Platform::Win32 {

class ApplicationWindow {
public:
    explicit ApplicationWindow(const std::wstring& title);
    ~ApplicationWindow();
    ApplicationWindow(const ApplicationWindow&) = delete;
    ApplicationWindow& operator=(const ApplicationWindow&) = delete;

    HWND Handle() const { return FHandle; }
    // The form that close requests and activation are passed on to: the first one shown.
    void SetMainWindow(HWND form) {
        if (!FMainWindow) FMainWindow = form;
    }
    // Puts the button on the task bar, without taking the focus from the form.
    void Show();

private:
    template <typename Owner>
    friend LRESULT CALLBACK WindowProcedure(HWND, UINT, WPARAM, LPARAM);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    HWND FHandle = nullptr;
    HWND FMainWindow = nullptr;
};

} // namespace Platform::Win32
