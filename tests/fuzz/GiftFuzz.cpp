// A Gift file comes from outside: another program, a colleague, a download.
#include "QuestionFileChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkQuestionFile(data, size, exchange::Format::Gift);
    return 0;
}
