#pragma once

// The name the desktop knows every window of the program and its tools by: the desktop entry's
// StartupWMClass and its file's name (larventa.desktop), so that a dock shows the windows under the
// entry's icon, beside its launcher. Qt takes the X window class from the application name («Ларвента»,
// the caption of the boxes) and the instance from the program's file (larventa-open for the launcher).
namespace desktopIdentity {

inline constexpr char windowClass[] = "larventa";

// Gives every window made from now on the class, as instance and class, on X; names the desktop file
// as the application's, which is its id on Wayland. Called once, before the first window.
void identifyEveryWindow();

} // namespace desktopIdentity
