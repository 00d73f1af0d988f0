// Ogg Vorbis decoding through libvorbisfile, from a file already read into memory.

#include "Engine/Platform/Audio.h"

#include <vorbis/vorbisfile.h>

#include <cstring>

namespace Yarv::Platform
{

namespace
{

// Read position over bytes that belong to the caller. The offset stays within 0..size, so the
// subtraction in ReadMemory cannot wrap around.
struct MemoryFile
{
    const uint8_t* data;
    size_t size;
    size_t offset;
};

// Works like fread: near the end it copies what is left and returns the number of whole items, so
// zero tells the library that the data has ended.
size_t ReadMemory(void* destination, size_t size, size_t count, void* source)
{
    MemoryFile& file = *static_cast<MemoryFile*>(source);
    const size_t wanted = size * count;
    const size_t left = file.size - file.offset;
    const size_t taken = wanted < left ? wanted : left;
    std::memcpy(destination, file.data + file.offset, taken);
    file.offset += taken;
    return size != 0 ? taken / size : 0;
}

// A target outside the data is refused and the position stays where it was. A target equal to the
// size is allowed, since libvorbisfile seeks to the end to learn the length.
int SeekMemory(void* source, ogg_int64_t offset, int whence)
{
    MemoryFile& file = *static_cast<MemoryFile*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR)
    {
        base = static_cast<ogg_int64_t>(file.offset);
    }
    else if (whence == SEEK_END)
    {
        base = static_cast<ogg_int64_t>(file.size);
    }
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(file.size))
    {
        return -1;
    }
    file.offset = static_cast<size_t>(target);
    return 0;
}

long TellMemory(void* source)
{
    return static_cast<long>(static_cast<MemoryFile*>(source)->offset);
}

} // namespace

int DecodeVorbis(const uint8_t* data, size_t size, AudioClip& clip)
{
    MemoryFile file{data, size, 0};
    // The null entry is the close callback: ov_clear frees the decoder's own state and leaves the
    // caller's bytes alone.
    const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    OggVorbis_File vorbis;
    if (ov_open_callbacks(&file, &vorbis, nullptr, 0, callbacks) != 0)
    {
        return AudioError::FILE_FORMAT;
    }
    const vorbis_info* pInfo = ov_info(&vorbis, -1);
    const ogg_int64_t totalFrames = ov_pcm_total(&vorbis, -1);
    // All limits are checked before the samples are allocated. The test for zero or less also
    // catches the negative error codes of ov_pcm_total.
    if (pInfo == nullptr || (pInfo->channels != 1 && pInfo->channels != 2) || pInfo->rate < 1000 ||
        pInfo->rate > 192000 || totalFrames <= 0 || totalFrames > MAX_CLIP_FRAMES)
    {
        ov_clear(&vorbis);
        return AudioError::FILE_FORMAT;
    }
    clip.rate = static_cast<int>(pInfo->rate);
    clip.channelCount = pInfo->channels;
    clip.samples.assign(static_cast<size_t>(totalFrames) * pInfo->channels, 0);
    size_t filled = 0;
    int section = 0;
    const size_t capacityBytes = clip.samples.size() * sizeof(int16_t);
    while (filled < capacityBytes)
    {
        const int wanted = static_cast<int>(capacityBytes - filled < 65536 ? capacityBytes - filled : 65536);
        // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples. One call may give
        // far fewer bytes than wanted, hence the loop.
        const long read =
            ov_read(&vorbis, reinterpret_cast<char*>(clip.samples.data()) + filled, wanted, 0, 2, 1, &section);
        // The stream ended before its stated length; the zeros left over are cut off below.
        if (read == 0)
        {
            break;
        }
        if (read < 0)
        {
            ov_clear(&vorbis);
            return AudioError::FILE_LOAD;
        }
        filled += static_cast<size_t>(read);
    }
    // Keeps whole frames only: 4006 bytes of stereo are 2003 samples, which become 1001 frames or
    // 2002 samples.
    clip.samples.resize(filled / sizeof(int16_t) / clip.channelCount * clip.channelCount);
    ov_clear(&vorbis);
    return clip.samples.empty() ? AudioError::FILE_LOAD : AudioError::NONE;
}

} // namespace Yarv::Platform
