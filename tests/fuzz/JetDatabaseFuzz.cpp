// The importer reads the base.mdb of an old working directory, a file the program never made.
// Whatever its bytes, it reads the six tables or refuses the file with a message; it never crashes.
#include "OldDatabase.h"
#include "core/Error.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        readOldDatabase(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const Error&) {
        // A refusal with a message is a right answer.
    }
    return 0;
}
