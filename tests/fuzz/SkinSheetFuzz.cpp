// A skin is a file in Skins/ that anyone with write access there may have put. Whatever its bytes,
// the loader either gives a style sheet Qt reads whole or says the skin is broken.
#include "platform/skins/SkinSheet.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    skinStyleSheet(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
