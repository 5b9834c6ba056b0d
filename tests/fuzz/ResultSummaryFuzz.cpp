// The results window lists every *.dat file in usersfile, a folder anyone in the class may write
// into. Whatever a file's bytes, the reader gives its summary or the reason it cannot be listed.
#include "course/ResultSummaryReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ResultReading reading = ResultSummaryReader::read(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!reading.summary && reading.refusal.isEmpty()) {
        __builtin_trap(); // every refusal names its reason
    }
    return 0;
}
