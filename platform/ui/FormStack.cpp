#include "FormStack.h"

#include "Form.h"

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
    // Activations the program asked for itself have already been handled when it asked.
    const auto requested = std::find(expected.begin(), expected.end(), form);
    if (requested != expected.end()) {
        expected.erase(expected.begin(), requested + 1);
        return;
    }
    if (active == form) {
        return;
    }
    active = form;
    broughtToFront(form);
    form->runActivation();
}

void FormStack::mainClosed() {
    ended = true;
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
