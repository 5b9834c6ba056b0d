#pragma once

#include "windows/FormRegistry.h"

#include <memory>
#include <vector>

class Form;
class Services;

// The program: creates its sixteen windows once and in order at start-up, enters each in the
// registry the windows reach one another through, and owns them until it ends.
class Program : public FormRegistry {
public:
    // Creates the windows in the current directory. Throws when base.mdb, a table or a field is missing.
    explicit Program(Services& services);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Shows the main window; its activation fills the lecture list.
    void start();
    // Every window, in the order of creation.
    const std::vector<std::unique_ptr<Form>>& windows() const { return forms; }

private:
    template<typename Window> Window* create();
    void createWindows();
    // Frees the windows, last first, once nothing can ask them for a box's owner.
    void releaseWindows();

    std::vector<std::unique_ptr<Form>> forms;
};

// What the program sets on the application once it exists: its look under the skins, the Russian
// locale whose short date format the result files carry whatever the machine's own is, and file size
// limits reported as write errors instead of ending the process.
void prepareApplication();

// The whole run of the program in the current directory: title, windows, event loop. A failure at
// start-up is shown in the error box and gives exit status 1.
int runProgram(Services& services);
