// libFuzzer target: Paradox table reading from memory.
#include "platform/office/Error.h"
#include "platform/office/Paradox.h"

#include <cstddef>
#include <cstdint>

// Only office::Error is an accepted refusal of bad bytes; another exception escapes and libFuzzer
// reports it as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        office::readParadoxData(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const office::Error &) {
    }
    return 0;
}
