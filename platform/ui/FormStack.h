#pragma once

#include <deque>
#include <functional>
#include <vector>

class Form;

// The program's shown windows in z-order and the one that is active. The stack, not the window
// system, decides which window becomes active when the active one hides, because the window system
// may activate nothing at all (as under the offscreen platform).
class FormStack {
public:
    Form* activeForm() const { return active; }
    void setMainForm(Form* form) { mainForm = form; }
    Form* main() const { return mainForm; }
    // What closing the main window does: end the event loop.
    void setEndProgram(std::function<void()> end) { endProgram = std::move(end); }

    // From Form only.
    void broughtToFront(Form* form);
    // Returns true when the form was not the active one and now is.
    bool activate(Form* form);
    void hidden(Form* form);
    void windowSystemActivated(Form* form);
    void expectActivation(Form* form) { expected.push_back(form); }
    void mainClosed();
    void forget(Form* form);
    void tearDown() { tearingDown = true; }

private:
    std::vector<Form*> shown;
    std::deque<Form*> expected;
    Form* active = nullptr;
    Form* mainForm = nullptr;
    std::function<void()> endProgram;
    bool tearingDown = false;
};
