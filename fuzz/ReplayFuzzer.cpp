// libFuzzer target: any bytes as a replay file. The reader must refuse or
// accept without a crash, a sanitizer report or a hang; a replay it accepts
// must hold only what can be played (frame times never going backwards, keys
// and turns in range) and must be written back byte for byte.

#include "world/Replay.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "replay fuzzer: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace oru::quor::World;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Replay replay;
    std::string error;
    if (!DecodeReplay(bytes, replay, error)) {
        if (error.empty()) {
            Fail("refused without a reason");
        }
        return 0;
    }
    double last = -INFINITY;
    for (const ReplayRecord& record : replay.records) {
        if (record.kind == ReplayRecord::Kind::Frame) {
            if (!std::isfinite(record.time) || record.time < last || record.held > 15) {
                Fail("accepted a frame that cannot be played");
            }
            last = record.time;
        } else if (record.kind == ReplayRecord::Kind::Look) {
            if (!std::isfinite(record.yaw) || !std::isfinite(record.pitch)) {
                Fail("accepted a turn that is no angle");
            }
        }
    }
    if (EncodeReplay(replay) != bytes) {
        Fail("an accepted replay does not write back as it was read");
    }
    return 0;
}
