#pragma once

// Windows-1251, the code page of the course's result files and of the web archives that Word saved:
// named once, for Qt's converters (QStringEncoder, QStringDecoder) and for MIME charset parameters.
namespace codepage {
inline constexpr char windows1251[] = "windows-1251";
} // namespace codepage
