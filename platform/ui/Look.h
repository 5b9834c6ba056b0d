#pragma once

// The program's own look under the skins: the Fusion style, and a default font in which every
// caption fits the space its window gives it (Liberation Sans, metric-compatible with Arial, at
// 9 points; DejaVu Sans would clip «Тестироваться» on a 98-pixel button).
void useProgramLook();
