// Fuzz target: the bit-stream reader, as a received command or packet.
// See README.md for how to run it.

#include "Engine/Archive/BitStreamArchive.h"
#include "Tools/Fuzz/FuzzRecord.h"

using namespace Yarv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BitStreamArchive stream(data, static_cast<int>(size));
    Fuzz::FuzzRecord record;
    record.Load(stream);
    // Whatever was read, the stream answers its size and its state.
    (void)stream.GetSize();
    (void)stream.HasFailed();
    return 0;
}
