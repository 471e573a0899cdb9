// Bytes from a scale, in reads of any size: cut into lines and read as MT-SICS answers and
// as continuous output. Whatever comes, a line stays bounded and a weight is a number.
#include "core/scale/scaleanswers.h"

#include <cmath>
#include <cstdlib>

namespace {

void check(const ScaleReading &reading)
{
    if (reading.hasWeight() && !std::isfinite(reading.grams))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte sets the size of the reads the rest arrives in.
    if (size == 0)
        return 0;
    const size_t chunk = 1 + data[0] % 16;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    ScaleAnswers::LineSplitter splitter;
    for (qsizetype at = 0; at < bytes.size(); at += qsizetype(chunk)) {
        for (const ScaleAnswers::LineSplitter::Line &line : splitter.feed(bytes.mid(at, qsizetype(chunk)))) {
            if (line.text.size() > ScaleAnswers::LineSplitter::MaxLine || line.text.contains('\r') ||
                line.text.contains('\n'))
                std::abort();
            check(ScaleAnswers::parseSics(line.text).reading);
            check(ScaleAnswers::parseContinuous(line.text).reading);
            if (ScaleAnswers::shown(line.text).size() > 41)
                std::abort();
        }
    }
    return 0;
}
