/*
 * Turns PNG bytes in memory into a one-level A8R8G8B8 GfxImage and such an image back into PNG
 * bytes, by way of libpng. Callbacks stand in for file access: a cursor walks the input, and a
 * byte vector collects the output. Errors inside libpng arrive in KeepError, which stores the
 * message and jumps back to the setjmp point of the running function, where the libpng structs are
 * destroyed and false is returned. Both functions build their result aside and move it to the
 * caller at the very end, so a failed call leaves the caller's image or bytes as they were.
 */
#include "Engine/Platform/ImagePng.h"

#include <csetjmp>
#include <cstring>
#include <memory>
#include <png.h>

namespace Yarv::Platform
{

namespace
{

// The bytes are borrowed and must outlive the reading. The offset never passes the size, which the
// subtraction in ReadFromMemory relies on to not wrap around.
struct ReadCursor
{
    const uint8_t* pBytes;
    size_t size;
    size_t offset;
};

void ReadFromMemory(png_structp pPng, png_bytep pOut, png_size_t count)
{
    ReadCursor* pCursor = static_cast<ReadCursor*>(png_get_io_ptr(pPng));
    // Comparing with what remains, instead of adding count to the offset, cannot overflow.
    // png_error does not return, so the copy below runs only when enough bytes are there.
    if (count > pCursor->size - pCursor->offset)
    {
        png_error(pPng, "the file ends early");
    }
    std::memcpy(pOut, pCursor->pBytes + pCursor->offset, count);
    pCursor->offset += count;
}

void WriteToMemory(png_structp pPng, png_bytep pData, png_size_t count)
{
    std::vector<uint8_t>* pBytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(pPng));
    pBytes->insert(pBytes->end(), pData, pData + count);
}

void FlushMemory(png_structp) {}

// libpng requires that an error handler never returns to it, so this leaves by the jump. The jump
// runs no destructors, which is why no object that needs one may be alive in this function or in a
// callback that raises an error.
void KeepError(png_structp pPng, png_const_charp message)
{
    std::string* pError = static_cast<std::string*>(png_get_error_ptr(pPng));
    if (pError != nullptr)
    {
        *pError = message != nullptr ? message : "unknown error";
    }
    png_longjmp(pPng, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

} // namespace

bool DecodePngImage(const uint8_t* pBytes, size_t size, GfxImage& image, std::string& error)
{
    if (pBytes == nullptr || size < 8 || png_sig_cmp(pBytes, 0, 8) != 0)
    {
        error = "not a PNG file";
        return false;
    }
    // The header chunk must come first, as the format says: the readers of a picture's size alone
    // take it from there, and a file that puts another chunk before it would read as two pictures.
    static const uint8_t HEADER_CHUNK[8] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // 33 bytes are the 8 of the signature plus the whole header chunk: 4 of length, 4 of type, 13
    // of data and 4 of checksum. The comparison covers the length, stored high byte first, and the
    // type.
    if (size < 33 || memcmp(pBytes + 8, HEADER_CHUNK, sizeof(HEADER_CHUNK)) != 0)
    {
        error = "the header chunk does not come first";
        return false;
    }
    png_structp pPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, KeepError, IgnoreWarning);
    if (pPng == nullptr)
    {
        error = "out of memory";
        return false;
    }
    png_infop pInfo = png_create_info_struct(pPng);
    if (pInfo == nullptr)
    {
        png_destroy_read_struct(&pPng, nullptr, nullptr);
        error = "out of memory";
        return false;
    }
    // Starts at 0, not behind the signature, because libpng reads and checks those 8 bytes again
    // itself.
    ReadCursor cursor{pBytes, size, 0};
    // What changes after the jump point lives on the heap, so that libpng's error path, which
    // returns to it, leaves nothing in an undefined state.
    struct Decoded
    {
        std::vector<png_bytep> rows;
        GfxImage result;
    };
    const std::unique_ptr<Decoded> pDecoded(new Decoded);
    std::vector<png_bytep>& rows = pDecoded->rows;
    GfxImage& result = pDecoded->result;
    // Must be set before the first libpng call that can fail while reading. When an error jumps
    // back here, KeepError has already put the message into error, so only the structs remain to
    // be freed.
    if (setjmp(png_jmpbuf(pPng)) != 0)
    {
        png_destroy_read_struct(&pPng, &pInfo, nullptr);
        return false;
    }
    png_set_read_fn(pPng, &cursor, ReadFromMemory);
    // Has to precede png_read_info, so that an oversized header is refused while it is being read,
    // before memory is taken for the pixels.
    png_set_user_limits(pPng, MAX_PNG_EXTENT, MAX_PNG_EXTENT);
    png_read_info(pPng, pInfo);

    const png_uint_32 width = png_get_image_width(pPng, pInfo);
    const png_uint_32 height = png_get_image_height(pPng, pInfo);
    const int colorType = png_get_color_type(pPng, pInfo);
    const int bitDepth = png_get_bit_depth(pPng, pInfo);
    if (width == 0 || height == 0 || width > MAX_PNG_EXTENT || height > MAX_PNG_EXTENT)
    {
        png_destroy_read_struct(&pPng, &pInfo, nullptr);
        error = "the picture's size is out of range";
        return false;
    }
    // Everything becomes 8-bit B, G, R, A in memory: one little-endian ARGB word per pixel.
    if (bitDepth == 16)
    {
        png_set_strip_16(pPng);
    }
    // The transformations down to the BGR order bring each colour type to four 8-bit channels. An
    // opaque 4-bit grey picture, for instance, is widened to 8 bits, spread to R, G, B, given a
    // filler byte of 0xFF and swapped to B, G, R, 0xFF.
    if (colorType == PNG_COLOR_TYPE_PALETTE)
    {
        png_set_palette_to_rgb(pPng);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
    {
        png_set_expand_gray_1_2_4_to_8(pPng);
    }
    // Transparency kept in a separate chunk, for palette entries or for one key colour, becomes a
    // real alpha channel here.
    if (png_get_valid(pPng, pInfo, PNG_INFO_tRNS) != 0)
    {
        png_set_tRNS_to_alpha(pPng);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    {
        png_set_gray_to_rgb(pPng);
    }
    // Adds opaque alpha to pictures that have none; where an alpha channel exists already, libpng
    // adds nothing.
    png_set_filler(pPng, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(pPng);
    png_set_interlace_handling(pPng);
    // Makes the transformations above count in the row size that is checked next, so they must all
    // be requested before this call.
    png_read_update_info(pPng, pInfo);
    // The row pointers below are spaced width * 4 bytes apart, so a longer row would run into the
    // next one and, at the last row, past the buffer.
    if (png_get_rowbytes(pPng, pInfo) != static_cast<png_size_t>(width) * 4)
    {
        png_destroy_read_struct(&pPng, &pInfo, nullptr);
        error = "unexpected row layout";
        return false;
    }

    result.type = GfxTextureType::TEXTURE_2D;
    result.format = GfxFormat::A8R8G8B8;
    result.width = static_cast<int>(width);
    result.height = static_cast<int>(height);
    result.levelCount = 1;
    result.Allocate();
    std::vector<uint8_t>& pixels = result.GetLevel(0, 0);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
    {
        // libpng decodes straight into the image through these pointers, so the pixel buffer must
        // not be resized until reading is done.
        rows[y] = pixels.data() + static_cast<size_t>(y) * width * 4;
    }
    png_read_image(pPng, rows.data());
    // Reads on to the end chunk, so a file cut off after its pixel data still fails.
    png_read_end(pPng, nullptr);
    png_destroy_read_struct(&pPng, &pInfo, nullptr);
    image = std::move(result);
    return true;
}

// Writes face 0, level 0 alone. That level must hold width * height * 4 bytes, as Allocate sizes
// it, because its length is not checked here.
bool EncodePngImage(const GfxImage& image, std::vector<uint8_t>& bytes)
{
    if ((image.format != GfxFormat::A8R8G8B8 && image.format != GfxFormat::X8R8G8B8) || image.levelCount < 1 ||
        image.width <= 0 || image.height <= 0)
    {
        return false;
    }
    const bool hasAlpha = image.format == GfxFormat::A8R8G8B8;
    const std::vector<uint8_t>& pixels = image.GetLevel(0, 0);
    const std::unique_ptr<std::vector<uint8_t>> pOutput(new std::vector<uint8_t>);
    std::vector<uint8_t>& output = *pOutput;
    // Gives KeepError a place to write; the text is dropped, and the caller learns of a failure
    // from the return value alone.
    std::string error;
    png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, KeepError, IgnoreWarning);
    if (pPng == nullptr)
    {
        return false;
    }
    png_infop pInfo = png_create_info_struct(pPng);
    if (pInfo == nullptr)
    {
        png_destroy_write_struct(&pPng, nullptr);
        return false;
    }
    // Allocated ahead of the jump point and kept on the heap, like the output, so that an error
    // during writing leaves both to be freed normally on return.
    const std::unique_ptr<std::vector<uint8_t>> pRow(
        new std::vector<uint8_t>(static_cast<size_t>(image.width) * (hasAlpha ? 4 : 3)));
    std::vector<uint8_t>& row = *pRow;
    if (setjmp(png_jmpbuf(pPng)) != 0)
    {
        png_destroy_write_struct(&pPng, &pInfo);
        return false;
    }
    png_set_write_fn(pPng, &output, WriteToMemory, FlushMemory);
    png_set_IHDR(pPng, pInfo, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 hasAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(pPng, pInfo);
    for (int y = 0; y < image.height; ++y)
    {
        // Memory holds B, G, R, A and PNG wants R, G, B, A: the bytes 10 20 FF 80 go out as FF 20
        // 10 80. For X8R8G8B8 the fourth byte is skipped and the row has three bytes per pixel,
        // matching the RGB type in the header.
        const uint8_t* pSource = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width) * 4;
        uint8_t* pOut = row.data();
        for (int x = 0; x < image.width; ++x)
        {
            *pOut++ = pSource[2];
            *pOut++ = pSource[1];
            *pOut++ = pSource[0];
            if (hasAlpha)
            {
                *pOut++ = pSource[3];
            }
            pSource += 4;
        }
        png_write_row(pPng, row.data());
    }
    png_write_end(pPng, nullptr);
    png_destroy_write_struct(&pPng, &pInfo);
    bytes = std::move(output);
    return true;
}

} // namespace Yarv::Platform
