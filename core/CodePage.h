#pragma once

// Windows-1251, the code page of the course's result files and of the web archives that Word saved:
// named once, for Qt's converters (QStringEncoder, QStringDecoder) and for MIME charset parameters.
namespace codepage {
inline constexpr char windows1251[] = "windows-1251";
// The one byte to which Windows-1251 gives no character (Microsoft's table leaves it out); Qt's
// converter passes it on as the invisible control character U+0098. Nothing the program writes holds
// it: a text with this byte was not written in Windows-1251.
inline constexpr unsigned char windows1251Undefined = 0x98;
} // namespace codepage
