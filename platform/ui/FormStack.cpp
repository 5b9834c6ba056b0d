#include "platform/ui/FormStack.h"

#include "platform/ui/Form.h"

#include <algorithm>

void FormStack::broughtToFront(Form* form) {
    shown.erase(std::remove(shown.begin(), shown.end(), form), shown.end());
    shown.push_back(form);
}

bool FormStack::activate(Form* form) {
    if (active == form) {
        return false;
    }
    active = form;
    return true;
}

void FormStack::hidden(Form* form) {
    shown.erase(std::remove(shown.begin(), shown.end(), form), shown.end());
    expected.erase(std::remove(expected.begin(), expected.end(), form), expected.end());
    if (active != form || tearingDown) {
        return;
    }
    active = nullptr;
    if (!shown.empty()) {
        Form* next = shown.back();
        active = next;
        next->becomeActiveAfterHide();
    }
}

void FormStack::windowSystemActivated(Form* form) {
    if (tearingDown) {
        return;
    }
    const auto requested = std::find(expected.begin(), expected.end(), form);
    if (requested != expected.end()) {
        const bool latestRequest = requested + 1 == expected.end();
        expected.erase(expected.begin(), requested + 1);
        // The program ran the activation it asked for when it asked. The window system's answer is that
        // one while the window is still the active form, or while later requests are on their way;
        // otherwise the request was never granted, and this activation is the user's.
        if (active == form || !latestRequest) {
            return;
        }
    } else {
        // The user activated a window: what the program asked for before was answered or refused.
        expected.clear();
    }
    if (active == form) {
        return;
    }
    active = form;
    broughtToFront(form);
    form->runActivation();
}

void FormStack::mainClosed() {
    if (endProgram) {
        endProgram();
    }
}

void FormStack::forget(Form* form) {
    shown.erase(std::remove(shown.begin(), shown.end(), form), shown.end());
    expected.erase(std::remove(expected.begin(), expected.end(), form), expected.end());
    if (active == form) {
        active = nullptr;
    }
}
