// The web archive reader meets lecture pages that anyone with write access to lection/ may have put
// there. Whatever the bytes, it either reads a page or says why not; what it read can be written back.
#include "platform/mht/MhtArchive.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    if (const std::optional<MhtDocument> document = parseMht(bytes, &error)) {
        composeMht(*document);
    }
    return 0;
}
