// libFuzzer target: any bytes, read both ways for every record and list type, must give equal
// records or equal errors (see tests/api/DecodeComparison.h). A difference aborts, and libFuzzer
// keeps the input; scripts/fuzz-decode copies such finds into tests/api/decode-corpus.

#include "DecodeComparison.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray json(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString difference = DecodeComparison::difference(json);
    if (!difference.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(difference));
        std::abort();
    }
    return 0;
}
