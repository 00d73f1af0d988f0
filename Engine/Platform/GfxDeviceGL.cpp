/*
 * Carries out the engine's device calls on an OpenGL context that SDL makes for a window. The
 * context is made current before the device is built, because the device's constructor already
 * issues GL calls. A draw relies on a pass applied beforehand: the effect puts its program in use
 * and uploads parameters and textures, then the draw adds render state, built-in uniforms, vertex
 * layout and indices. GL bindings are state shared by the whole context, so resource uploads use
 * binding points that draws do not read, and code that changes the target or the write masks marks
 * the cached render state stale. The engine counts rows from the top and GL from the bottom, which
 * viewport, winding and read-back each allow for.
 */
#include "Engine/Platform/GfxDevice.h"
#include "Engine/Platform/GfxEffect.h"

#include "Engine/Platform/WindowBackend_local.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

// Makes glext.h declare the newer entry points as ordinary functions. It has to stand before gl.h,
// which may include glext.h itself.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

namespace Yarv::Platform
{

namespace
{

// Textures are made and filled on a unit no effect binds, so that a texture written while a pass
// is begun leaves the pass's bindings alone.
constexpr GLenum SCRATCH_TEXTURE_UNIT = GL_TEXTURE0 + 15;

// How one engine format is described to GL: internalFormat is what GL keeps, while format and type
// describe the bytes the engine hands over. Compressed formats leave format and type at 0, since
// the compressed upload calls take neither.
struct GLFormat
{
    GLint internalFormat = 0;
    GLenum format = 0;
    GLenum type = 0;
    bool isCompressed = false;
    // Entry i names the stored channel a shader reads as its red, green, blue or alpha. The
    // default passes the channels through unchanged.
    GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
};

// Fills gl for the format, or returns false and leaves it at its defaults when there is no match.
// Engine names list channels from the highest bit down, so the 32-bit ones pair GL_BGRA with a
// reversed packed type: the A8R8G8B8 texel 0xFF112233 gives alpha FF, red 11, green 22, blue 33.
bool GetGLFormat(GfxFormat format, GLFormat& gl)
{
    // Clears what an earlier call left, so that the cases below need set only what differs from
    // the defaults.
    gl = GLFormat();
    switch (format)
    {
        case GfxFormat::A8R8G8B8:
            gl.internalFormat = GL_RGBA8;
            gl.format = GL_BGRA;
            gl.type = GL_UNSIGNED_INT_8_8_8_8_REV;
            return true;
        case GfxFormat::X8R8G8B8:
            gl.internalFormat = GL_RGB8;
            gl.format = GL_BGRA;
            gl.type = GL_UNSIGNED_INT_8_8_8_8_REV;
            // The top byte of an X format carries no alpha and may hold anything, so sampling
            // reads alpha as one instead.
            gl.swizzle[3] = GL_ONE;
            return true;
        case GfxFormat::A8B8G8R8:
            gl.internalFormat = GL_RGBA8;
            gl.format = GL_RGBA;
            gl.type = GL_UNSIGNED_BYTE;
            return true;
        case GfxFormat::X8B8G8R8:
            gl.internalFormat = GL_RGB8;
            gl.format = GL_RGBA;
            gl.type = GL_UNSIGNED_BYTE;
            gl.swizzle[3] = GL_ONE;
            return true;
        case GfxFormat::R8G8B8:
            gl.internalFormat = GL_RGB8;
            // Three bytes a texel with blue first in memory, hence GL_BGR and no packed type.
            gl.format = GL_BGR;
            gl.type = GL_UNSIGNED_BYTE;
            return true;
        case GfxFormat::R5G6B5:
            gl.internalFormat = GL_RGB8;
            // The unreversed packed type puts the first component in the top bits, so plain GL_RGB
            // already fits: 0xF800 is full red.
            gl.format = GL_RGB;
            gl.type = GL_UNSIGNED_SHORT_5_6_5;
            return true;
        case GfxFormat::A1R5G5B5:
            gl.internalFormat = GL_RGB5_A1;
            gl.format = GL_BGRA;
            // Reversed packing puts blue in the low five bits and alpha in bit 15, so 0xFC00 is
            // opaque full red.
            gl.type = GL_UNSIGNED_SHORT_1_5_5_5_REV;
            return true;
        case GfxFormat::X1R5G5B5:
            gl.internalFormat = GL_RGB8;
            gl.format = GL_BGRA;
            gl.type = GL_UNSIGNED_SHORT_1_5_5_5_REV;
            gl.swizzle[3] = GL_ONE;
            return true;
        case GfxFormat::A4R4G4B4:
            gl.internalFormat = GL_RGBA4;
            gl.format = GL_BGRA;
            gl.type = GL_UNSIGNED_SHORT_4_4_4_4_REV;
            return true;
        case GfxFormat::X4R4G4B4:
            gl.internalFormat = GL_RGB8;
            gl.format = GL_BGRA;
            gl.type = GL_UNSIGNED_SHORT_4_4_4_4_REV;
            gl.swizzle[3] = GL_ONE;
            return true;
        case GfxFormat::A8:
            gl.internalFormat = GL_R8;
            gl.format = GL_RED;
            gl.type = GL_UNSIGNED_BYTE;
            // The single byte is stored as red and routed to alpha, with colour read as zero: a
            // byte of 128 samples as (0, 0, 0, 0.502).
            gl.swizzle[0] = GL_ZERO;
            gl.swizzle[1] = GL_ZERO;
            gl.swizzle[2] = GL_ZERO;
            gl.swizzle[3] = GL_RED;
            return true;
        case GfxFormat::L8:
            gl.internalFormat = GL_R8;
            gl.format = GL_RED;
            gl.type = GL_UNSIGNED_BYTE;
            // Grey repeats the stored red in green and blue; entry 0 already is GL_RED. A byte of
            // 128 samples as (0.502, 0.502, 0.502, 1).
            gl.swizzle[1] = GL_RED;
            gl.swizzle[2] = GL_RED;
            gl.swizzle[3] = GL_ONE;
            return true;
        case GfxFormat::A2R10G10B10:
            gl.internalFormat = GL_RGB10_A2;
            gl.format = GL_BGRA;
            gl.type = GL_UNSIGNED_INT_2_10_10_10_REV;
            return true;
        case GfxFormat::A2B10G10R10:
            gl.internalFormat = GL_RGB10_A2;
            // Same packing as the case above with red and blue exchanged: here red sits in the low
            // ten bits.
            gl.format = GL_RGBA;
            gl.type = GL_UNSIGNED_INT_2_10_10_10_REV;
            return true;
        case GfxFormat::A16B16G16R16:
            gl.internalFormat = GL_RGBA16;
            gl.format = GL_RGBA;
            gl.type = GL_UNSIGNED_SHORT;
            return true;
        case GfxFormat::A32B32G32R32F:
            gl.internalFormat = GL_RGBA32F;
            gl.format = GL_RGBA;
            gl.type = GL_FLOAT;
            return true;
        case GfxFormat::DXT1:
            // The RGBA variant keeps the transparent texels a DXT1 block can encode; the RGB
            // variant would read them as opaque.
            gl.internalFormat = GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
            gl.isCompressed = true;
            return true;
        // DXT2 has the block layout of DXT3 and differs only in that its colours are already
        // multiplied by alpha, which GL does not track. DXT4 and DXT5 are paired below for the
        // same reason.
        case GfxFormat::DXT2:
        case GfxFormat::DXT3:
            gl.internalFormat = GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
            gl.isCompressed = true;
            return true;
        case GfxFormat::DXT4:
        case GfxFormat::DXT5:
            gl.internalFormat = GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
            gl.isCompressed = true;
            return true;
        default:
            return false;
    }
}

GLenum GetTextureTarget(GfxTextureType type)
{
    switch (type)
    {
        case GfxTextureType::CUBE:
            return GL_TEXTURE_CUBE_MAP;
        case GfxTextureType::VOLUME:
            return GL_TEXTURE_3D;
        case GfxTextureType::TEXTURE_2D:
            break;
    }
    return GL_TEXTURE_2D;
}

GLenum GetBlend(GfxBlend blend)
{
    switch (blend)
    {
        case GfxBlend::ZERO:
            return GL_ZERO;
        case GfxBlend::ONE:
            return GL_ONE;
        case GfxBlend::SRC_COLOR:
            return GL_SRC_COLOR;
        case GfxBlend::INV_SRC_COLOR:
            return GL_ONE_MINUS_SRC_COLOR;
        case GfxBlend::SRC_ALPHA:
            return GL_SRC_ALPHA;
        case GfxBlend::INV_SRC_ALPHA:
            return GL_ONE_MINUS_SRC_ALPHA;
        case GfxBlend::DEST_ALPHA:
            return GL_DST_ALPHA;
        case GfxBlend::INV_DEST_ALPHA:
            return GL_ONE_MINUS_DST_ALPHA;
        case GfxBlend::DEST_COLOR:
            return GL_DST_COLOR;
        case GfxBlend::INV_DEST_COLOR:
            return GL_ONE_MINUS_DST_COLOR;
    }
    return GL_ONE;
}

GLenum GetCompare(GfxCompare compare)
{
    switch (compare)
    {
        case GfxCompare::NEVER:
            return GL_NEVER;
        case GfxCompare::LESS:
            return GL_LESS;
        case GfxCompare::EQUAL:
            return GL_EQUAL;
        case GfxCompare::LESS_EQUAL:
            return GL_LEQUAL;
        case GfxCompare::GREATER:
            return GL_GREATER;
        case GfxCompare::NOT_EQUAL:
            return GL_NOTEQUAL;
        case GfxCompare::GREATER_EQUAL:
            return GL_GEQUAL;
        case GfxCompare::ALWAYS:
            return GL_ALWAYS;
    }
    return GL_ALWAYS;
}

GLenum GetPrimitive(GfxPrimitiveType type)
{
    switch (type)
    {
        case GfxPrimitiveType::POINT_LIST:
            return GL_POINTS;
        case GfxPrimitiveType::LINE_LIST:
            return GL_LINES;
        case GfxPrimitiveType::LINE_STRIP:
            return GL_LINE_STRIP;
        case GfxPrimitiveType::TRIANGLE_LIST:
            return GL_TRIANGLES;
        case GfxPrimitiveType::TRIANGLE_STRIP:
            return GL_TRIANGLE_STRIP;
    }
    return GL_TRIANGLES;
}

// Used for magnification, which never looks at mip levels, so anything other than POINT comes out
// as linear.
GLint GetFilter(GfxFilter filter)
{
    return filter == GfxFilter::POINT ? GL_NEAREST : GL_LINEAR;
}

// GL folds the filter within a level and the choice between levels into one value. For example,
// minFilter POINT with mipFilter LINEAR gives GL_NEAREST_MIPMAP_LINEAR. A mipFilter of NONE
// samples the base level alone, even if the texture has more levels.
GLint GetMinFilter(GfxFilter minFilter, GfxFilter mipFilter)
{
    const bool isLinear = minFilter != GfxFilter::POINT;
    switch (mipFilter)
    {
        case GfxFilter::NONE:
            return isLinear ? GL_LINEAR : GL_NEAREST;
        case GfxFilter::POINT:
            return isLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        case GfxFilter::LINEAR:
            break;
    }
    return isLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

GLint GetAddress(GfxAddress address)
{
    switch (address)
    {
        case GfxAddress::CLAMP:
            // Clamping to the edge repeats the outermost texels, so no border colour is ever
            // blended in.
            return GL_CLAMP_TO_EDGE;
        case GfxAddress::MIRROR:
            return GL_MIRRORED_REPEAT;
        case GfxAddress::WRAP:
            break;
    }
    return GL_REPEAT;
}

class GLGfxDevice;

// A texture of one target, fixed at construction. The constructor gives every level of every face
// its storage, and later writes replace whole levels through the same Specify. Its GL name is
// released with the object, so the context must still be current then.
class GLTexture : public GfxTexture
{
public:
    GLTexture(GfxDevice& device, GfxTextureType type, GfxFormat format, int width, int height, int depth,
              int levelCount)
        : GfxTexture(device, type, format, width, height, depth, levelCount), m_Target(GetTextureTarget(type))
    {
        // The result is not tested, so the format has to be one that GetGLFormat knows; otherwise
        // the GL formats stay 0.
        GetGLFormat(format, m_Format);
        glGenTextures(1, &m_Id);
        glActiveTexture(SCRATCH_TEXTURE_UNIT);
        glBindTexture(m_Target, m_Id);
        // Rows are handed over without padding. A row of three R8G8B8 texels is 9 bytes, and with
        // GL's default alignment of 4 the next row would be looked for at byte 12.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexParameteri(m_Target, GL_TEXTURE_BASE_LEVEL, 0);
        // GL's own default expects a chain down to 1x1. Without this limit, a texture with fewer
        // levels would be incomplete under a mipmapping filter.
        glTexParameteri(m_Target, GL_TEXTURE_MAX_LEVEL, levelCount - 1);
        // The swizzle belongs to the texture and not to its sampler, so setting it once here holds
        // for every later upload and pass.
        glTexParameteriv(m_Target, GL_TEXTURE_SWIZZLE_RGBA, m_Format.swizzle);
        // Storage for every level, zeroed, so that a level never written still samples.
        for (int face = 0; face < GetFaceCount(); ++face)
        {
            for (int level = 0; level < levelCount; ++level)
            {
                // A volume level is a stack of slices, so the bytes of one slice are multiplied by
                // the depth of that level.
                const size_t size = GetSurfaceByteSize(format, GetLevelWidth(level), GetLevelHeight(level)) *
                                    static_cast<size_t>(GetLevelDepth(level));
                std::vector<uint8_t> zeros(size, 0);
                Specify(face, level, zeros.data(), size);
            }
        }
    }

    ~GLTexture() override { glDeleteTextures(1, &m_Id); }

    GLuint GetId() const { return m_Id; }
    GLenum GetTarget() const { return m_Target; }

protected:
    // Binds on the scratch unit and leaves that unit active, so code that binds textures elsewhere
    // must select its own unit first, as GLEffect::Upload does. The unpack alignment is set again
    // because it is context state, not part of the texture.
    void UploadLevel(int face, int level, const void* pData, size_t size) override
    {
        glActiveTexture(SCRATCH_TEXTURE_UNIT);
        glBindTexture(m_Target, m_Id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        Specify(face, level, pData, size);
    }

private:
    // Defines one level of one face anew, size and contents together, on whichever unit is active.
    // The texture must already be bound there, and pData must cover the whole level because
    // nothing of the old contents is kept. The size is read only for compressed formats; otherwise
    // GL works it out from the dimensions, format and type.
    void Specify(int face, int level, const void* pData, size_t size)
    {
        const GLsizei width = GetLevelWidth(level);
        const GLsizei height = GetLevelHeight(level);
        const GLsizei depth = GetLevelDepth(level);
        // The six face targets are consecutive constants, so face 0 to 5 is added to the first.
        // Parameters and binding use the cube target itself, but image data goes to a single face.
        const GLenum target = m_Target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : m_Target;
        if (m_Format.isCompressed)
        {
            if (m_Target == GL_TEXTURE_3D)
            {
                glCompressedTexImage3D(target, level, m_Format.internalFormat, width, height, depth, 0,
                                       static_cast<GLsizei>(size), pData);
            }
            else
            {
                glCompressedTexImage2D(target, level, m_Format.internalFormat, width, height, 0,
                                       static_cast<GLsizei>(size), pData);
            }
            return;
        }
        if (m_Target == GL_TEXTURE_3D)
        {
            glTexImage3D(target, level, m_Format.internalFormat, width, height, depth, 0, m_Format.format,
                         m_Format.type, pData);
        }
        else
        {
            glTexImage2D(target, level, m_Format.internalFormat, width, height, 0, m_Format.format, m_Format.type,
                         pData);
        }
    }

    GLenum m_Target;
    GLFormat m_Format;
    GLuint m_Id = 0;
};

// The renderbuffer format of a depth buffer and the attachment it takes.
void GetGLDepthFormat(GfxFormat format, GLenum& internalFormat, GLenum& attachment)
{
    // A format with stencil bits needs the combined attachment, so that one renderbuffer serves
    // both depth and stencil.
    attachment = HasStencilBits(format) ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
    switch (format)
    {
        case GfxFormat::D16:
        case GfxFormat::D16_LOCKABLE:
            internalFormat = GL_DEPTH_COMPONENT16;
            return;
        case GfxFormat::D32F_LOCKABLE:
            internalFormat = GL_DEPTH_COMPONENT32F;
            return;
        default:
            // The depth formats not named above share a 24-bit depth buffer, with 8 stencil bits
            // when the format has any.
            internalFormat = HasStencilBits(format) ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
            return;
    }
}

// A framebuffer object that draws into level 0 of a colour texture, with a depth renderbuffer of
// its own if a depth format is given. A constructor cannot return failure, so whoever creates one
// must ask IsComplete before using it.
class GLRenderTarget : public GfxRenderTarget
{
public:
    GLRenderTarget(GfxDevice& device, GLTexture* pColorTexture, GfxFormat depthStencilFormat)
        : GfxRenderTarget(device, pColorTexture, depthStencilFormat)
    {
        // Remembers what was bound so that a target created in the middle of drawing does not
        // redirect the draws that follow.
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glGenFramebuffers(1, &m_Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pColorTexture->GetId(), 0);
        if (depthStencilFormat != GfxFormat::UNKNOWN)
        {
            GLenum internalFormat = 0;
            GLenum attachment = 0;
            GetGLDepthFormat(depthStencilFormat, internalFormat, attachment);
            glGenRenderbuffers(1, &m_DepthBuffer);
            glBindRenderbuffer(GL_RENDERBUFFER, m_DepthBuffer);
            glRenderbufferStorage(GL_RENDERBUFFER, internalFormat, GetWidth(), GetHeight());
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, m_DepthBuffer);
        }
        // Asked after the attachments are in place and while this framebuffer is still bound,
        // since the check looks at the bound one.
        m_IsComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    }

    ~GLRenderTarget() override
    {
        glDeleteFramebuffers(1, &m_Framebuffer);
        // Without a depth format the name is still 0, which GL ignores on deletion.
        glDeleteRenderbuffers(1, &m_DepthBuffer);
    }

    GLuint GetFramebuffer() const { return m_Framebuffer; }
    bool IsComplete() const { return m_IsComplete; }

private:
    GLuint m_Framebuffer = 0;
    GLuint m_DepthBuffer = 0;
    bool m_IsComplete = false;
};

// A vertex or index buffer whose bytes live in the base class and are copied to a GL store that
// may be smaller than the buffer. Upload replaces that store on a discard, or when a write reaches
// past its end.
class GLBuffer : public GfxBuffer
{
public:
    GLBuffer(GfxDevice& device, GfxBufferKind kind, size_t size) : GfxBuffer(device, kind, size)
    {
        glGenBuffers(1, &m_Id);
        // The copy target is used for both kinds of buffer. Binding to GL_ELEMENT_ARRAY_BUFFER
        // instead would change the index buffer recorded in the bound vertex array.
        glBindBuffer(GL_COPY_WRITE_BUFFER, m_Id);
        glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(size), GetData(), GL_DYNAMIC_DRAW);
        m_StoreSize = size;
    }

    ~GLBuffer() override { glDeleteBuffers(1, &m_Id); }

    GLuint GetId() const { return m_Id; }

    // The size of a fresh store that must hold the first bytes used of a buffer of the size: twice
    // what is used, at least MIN_STORE_SIZE, at most the whole buffer.
    static size_t GetStoreSize(size_t used, size_t bufferSize)
    {
        // In a buffer of 65536 bytes, 100 used bytes give a store of 4096, 3000 give 6000, and
        // 40000 give 65536, because twice that would exceed the buffer. The result is never
        // smaller than used as long as used fits the buffer.
        return std::min(bufferSize, std::max(used * 2, MIN_STORE_SIZE));
    }

protected:
    // Brings bytes offset to offset + size of the base class's copy to GL. The copy has to hold
    // the new bytes already, and the range must lie within the buffer. With discard set, or when
    // the range ends past the store, the store is replaced and refilled from byte 0; otherwise
    // only the range is written.
    void Upload(size_t offset, size_t size, bool discard) override
    {
        glBindBuffer(GL_COPY_WRITE_BUFFER, m_Id);
        const size_t used = offset + size;
        if (discard || used > m_StoreSize)
        {
            // A fresh store, so that a draw still reading the old one is not waited for. It holds
            // what is used so far with room to grow, not the whole buffer: a driver that clears
            // every new store (the software renderer does) would otherwise clear the whole buffer
            // on every small draw. Grown, it takes the bytes written since the last discard again.
            m_StoreSize = GetStoreSize(used, GetSize());
            glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(m_StoreSize), nullptr, GL_DYNAMIC_DRAW);
            // Starts from byte 0 and not from offset, because the new store begins undefined and
            // draws may still need what was written in front of this range.
            glBufferSubData(GL_COPY_WRITE_BUFFER, 0, static_cast<GLsizeiptr>(used), GetData());
            return;
        }
        if (size > 0)
        {
            glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size),
                            GetData() + offset);
        }
    }

private:
    static constexpr size_t MIN_STORE_SIZE = 4096;
    GLuint m_Id = 0;
    // Bytes in the current GL store, which can be fewer than GetSize(). A write that ends beyond
    // it forces a new store.
    size_t m_StoreSize = 0;
};

// Returns the shader's name, or 0 on failure with the shader already deleted. The compiler's log
// is appended to errors under the label in what even when compilation succeeds, so text in errors
// does not by itself mean failure.
GLuint CompileShader(GLenum kind, const std::string& source, const char* what, std::string& errors)
{
    const GLuint shader = glCreateShader(kind);
    const char* pText = source.c_str();
    glShaderSource(shader, 1, &pText, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    GLint logLength = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    // The reported length counts the closing zero, so a length of 1 is an empty log.
    if (logLength > 1)
    {
        std::string log(static_cast<size_t>(logLength), '\0');
        glGetShaderInfoLog(shader, logLength, nullptr, log.data());
        // Cuts the string at its first zero, so that the terminator and any unused tail do not end
        // up in the message.
        log.resize(strlen(log.c_str()));
        errors += what;
        errors += ": ";
        errors += log;
        if (!log.empty() && log.back() != '\n')
        {
            errors += '\n';
        }
    }
    if (status != GL_TRUE)
    {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// One linked pass with where each parameter went.
struct GLPass
{
    GLuint program = 0;
    // This and the next two vectors run parallel to the effect's parameter list. A location of -1
    // marks a parameter this program does not use.
    std::vector<GLint> locations;
    // The texture unit given to each sampler parameter, or -1 for other parameters and for
    // samplers the program does not use.
    std::vector<int> units;
    // The version of each value last sent to this program. It is kept per pass because uniform
    // values belong to a program, so a value sent to one pass is still unknown to the others.
    std::vector<uint32_t> uploadedVersions;
    // The four built-in uniforms are set at each draw, not with the parameters. A shader may leave
    // out any of them; its location is then -1 and the draw skips it.
    GLint viewportLocation = -1;
    GLint alphaFuncLocation = -1;
    GLint alphaRefLocation = -1;
    GLint flipYLocation = -1;
};

class GLGfxDevice;

// An effect with one linked GL program per pass of each technique. Build must succeed before any
// pass is applied; after that ApplyPass puts a program in use and Commit sends later parameter
// changes to it.
class GLEffect : public GfxEffect
{
public:
    GLEffect(GLGfxDevice& device, const GfxEffectDesc& desc, GfxEffectPool* pPool);
    ~GLEffect() override;

    // Compiles and links every pass; false with the messages when any fails.
    bool Build(std::string& errors);
    // False for an index out of range and for a technique without passes, since GetPass indexes
    // without any check.
    bool ValidateTechnique(int technique) override
    {
        return technique >= 0 && technique < GetTechniqueCount() && !m_Passes[static_cast<size_t>(technique)].empty();
    }
    const GLPass& GetPass(int technique, int pass) const
    {
        return m_Passes[static_cast<size_t>(technique)][static_cast<size_t>(pass)];
    }

protected:
    void ApplyPass(int technique, int pass) override;
    void Commit(int technique, int pass) override;

private:
    void Upload(GLPass& glPass, bool isWhole);

    GLGfxDevice& m_GLDevice;
    // Indexed by technique, then by pass. It owns the programs: GLPass has no destructor and is
    // copied freely, so the effect's destructor deletes them.
    std::vector<std::vector<GLPass>> m_Passes;
};

// The device itself: it owns the context, the samplers, the white textures and the single vertex
// array that every draw reuses. The window is borrowed and is not destroyed here.
class GLGfxDevice : public GfxDevice
{
public:
    GLGfxDevice(SDL_Window* pWindow, SDL_GLContext context, const GfxPresentParameters& parameters)
        : GfxDevice(parameters), m_pWindow(pWindow), m_Context(context)
    {
        snprintf(m_Description, sizeof(m_Description), "OpenGL %s (%s)",
                 reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        // Compressed textures depend on an extension. The answer is kept here for
        // SupportsTextureFormat and needs a current context to ask.
        m_HasS3tc = SDL_GL_ExtensionSupported("GL_EXT_texture_compression_s3tc") == SDL_TRUE;
        glGenVertexArrays(1, &m_VertexArray);
        glBindVertexArray(m_VertexArray);
        CreateWhiteTextures();
        // The scissor test is left on for good; ApplyViewport keeps its rectangle equal to the
        // viewport, which also confines clears to it.
        glEnable(GL_SCISSOR_TEST);
        ApplySwapInterval(parameters);
        UpdateViewportToBackBuffer();
        // Forced, so that GL holds the engine's state from the outset and not its own defaults.
        ApplyState(true);
    }

    // Everything made in the context is deleted before the context goes, because the delete calls
    // need it current.
    ~GLGfxDevice() override
    {
        for (auto& entry : m_Samplers)
        {
            glDeleteSamplers(1, &entry.second);
        }
        glDeleteVertexArrays(1, &m_VertexArray);
        glDeleteTextures(3, m_WhiteTextures);
        SDL_GL_DeleteContext(m_Context);
    }

    GfxDeviceState GetState() override { return m_SimulatedState; }

    // A lost device refuses to reset; any other state becomes OK again. The GL objects survive, so
    // all that is renewed is the parameters, the swap interval, the current context and a viewport
    // covering the whole drawable.
    bool Reset(const GfxPresentParameters& parameters) override
    {
        if (m_SimulatedState == GfxDeviceState::LOST)
        {
            return false;
        }
        m_SimulatedState = GfxDeviceState::OK;
        m_PresentParameters = parameters;
        ApplySwapInterval(parameters);
        if (SDL_GL_MakeCurrent(m_pWindow, m_Context) != 0)
        {
            return false;
        }
        UpdateViewportToBackBuffer();
        return true;
    }

    // Refuses to start a frame unless the device is OK, and takes up a changed window size before
    // anything is drawn.
    bool BeginFrame() override
    {
        if (m_SimulatedState != GfxDeviceState::OK)
        {
            return false;
        }
        FollowDrawableSize();
        return true;
    }
    void EndFrame() override {}

    bool Present() override
    {
        if (m_SimulatedState != GfxDeviceState::OK)
        {
            return false;
        }
        SDL_GL_SwapWindow(m_pWindow);
        ++m_PresentCount;
        return true;
    }

    void SetCursorPosition(int x, int y) override { (void)x, (void)y; }
    const char* GetDescription() override { return m_Description; }

    // A format passes if it has a GL match and, when compressed, if the driver has the S3TC
    // extension.
    bool SupportsTextureFormat(GfxFormat format) override
    {
        GLFormat gl;
        if (!GetGLFormat(format, gl))
        {
            return false;
        }
        return !gl.isCompressed || m_HasS3tc;
    }

    bool SetGammaRamp(const uint16_t* red, const uint16_t* green, const uint16_t* blue) override
    {
        return SDL_SetWindowGammaRamp(m_pWindow, red, green, blue) == 0;
    }

    bool GetGammaRamp(uint16_t* red, uint16_t* green, uint16_t* blue) override
    {
        return SDL_GetWindowGammaRamp(m_pWindow, red, green, blue) == 0;
    }

    // Reads the window's back buffer as 0xAARRGGBB pixels with the top row first, whichever target
    // is bound. Call it before Present, since the back buffer's contents are undefined after a
    // swap. An empty drawable returns false and leaves pixels as it was.
    bool ReadBackBuffer(std::vector<uint32_t>& pixels, int& width, int& height) override
    {
        SDL_GL_GetDrawableSize(m_pWindow, &width, &height);
        if (width <= 0 || height <= 0)
        {
            return false;
        }
        pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
        // The device's rows run from the bottom; the picture's from the top.
        const size_t rowLength = static_cast<size_t>(width);
        std::vector<uint32_t> row(rowLength);
        // Swaps rows pairwise up to the middle. With a height of 5, rows 0 and 4 and rows 1 and 3
        // change places, and row 2 stays.
        for (int y = 0; y < height / 2; ++y)
        {
            uint32_t* pTop = pixels.data() + static_cast<size_t>(y) * rowLength;
            uint32_t* pBottom = pixels.data() + static_cast<size_t>(height - 1 - y) * rowLength;
            std::memcpy(row.data(), pTop, rowLength * sizeof(uint32_t));
            std::memcpy(pTop, pBottom, rowLength * sizeof(uint32_t));
            std::memcpy(pBottom, row.data(), rowLength * sizeof(uint32_t));
        }
        // Only the read binding was moved to the window, so only that is put back; without a
        // render target it belongs at 0 anyway.
        if (m_pRenderTarget != nullptr)
        {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLRenderTarget*>(m_pRenderTarget)->GetFramebuffer());
        }
        return glGetError() == GL_NO_ERROR;
    }

    // Returns the sampler object for a state, making it at first use. Equal states share one
    // object, which lives as long as the device, so the caller must not delete it.
    GLuint GetSampler(const GfxSamplerState& state)
    {
        // Packs six fields of two bits each into bits 0 to 11. Every enumerator must therefore
        // stay below 4, or two different states would share a key and so a sampler.
        const uint32_t key =
            static_cast<uint32_t>(state.minFilter) | (static_cast<uint32_t>(state.magFilter) << 2) |
            (static_cast<uint32_t>(state.mipFilter) << 4) | (static_cast<uint32_t>(state.addressU) << 6) |
            (static_cast<uint32_t>(state.addressV) << 8) | (static_cast<uint32_t>(state.addressW) << 10);
        auto found = m_Samplers.find(key);
        if (found != m_Samplers.end())
        {
            return found->second;
        }
        GLuint sampler = 0;
        glGenSamplers(1, &sampler);
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GetMinFilter(state.minFilter, state.mipFilter));
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GetFilter(state.magFilter));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GetAddress(state.addressU));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GetAddress(state.addressV));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, GetAddress(state.addressW));
        m_Samplers[key] = sampler;
        return sampler;
    }

    // What a sampler without a texture reads: white, so that an untextured draw shows its colour.
    GLuint GetWhiteTexture(GLenum target) const
    {
        // The white texture must match the target the shader's sampler expects, which is why there
        // is one for each of the three targets.
        return target == GL_TEXTURE_CUBE_MAP ? m_WhiteTextures[1]
               : target == GL_TEXTURE_3D     ? m_WhiteTextures[2]
                                             : m_WhiteTextures[0];
    }

    // Waits for one vertical blank per swap unless immediate presentation is asked for, and falls
    // back to no waiting when the driver refuses an interval of 1.
    static void ApplySwapInterval(const GfxPresentParameters& parameters)
    {
        const bool isImmediate = (parameters.presentationInterval & GfxPresentInterval::IMMEDIATE) != 0;
        if (isImmediate || SDL_GL_SetSwapInterval(1) != 0)
        {
            SDL_GL_SetSwapInterval(0);
        }
    }

protected:
    GfxEffect* CreateBackendEffect(const GfxEffectDesc& desc, GfxEffectPool* pPool, std::string& errors) override
    {
        GLEffect* pEffect = new GLEffect(*this, desc, pPool);
        // On failure the messages stay in errors, and deleting the effect frees the programs of
        // the passes that had already linked.
        if (!pEffect->Build(errors))
        {
            delete pEffect;
            return nullptr;
        }
        return pEffect;
    }

    GfxTexture* CreateBackendTexture(GfxTextureType type, GfxFormat format, int width, int height, int depth,
                                     int levelCount) override
    {
        return new GLTexture(*this, type, format, width, height, depth, levelCount);
    }

    GfxBuffer* CreateBackendBuffer(GfxBufferKind kind, size_t size) override { return new GLBuffer(*this, kind, size); }

    GfxRenderTarget* CreateBackendRenderTarget(int width, int height, GfxFormat format,
                                               GfxFormat depthStencilFormat) override
    {
        // Goes through CreateTexture and not straight to GLTexture; the cast holds because
        // CreateBackendTexture makes nothing else. One level is enough, as only level 0 is
        // attached.
        GLTexture* pColor =
            static_cast<GLTexture*>(CreateTexture(GfxTextureType::TEXTURE_2D, format, width, height, 1, 1));
        if (pColor == nullptr)
        {
            return nullptr;
        }
        GLRenderTarget* pTarget = new GLRenderTarget(*this, pColor, depthStencilFormat);
        if (!pTarget->IsComplete())
        {
            delete pTarget;
            return nullptr;
        }
        return pTarget;
    }

    // A null target means the window's own framebuffer, which is 0 in GL.
    void BindRenderTarget(GfxRenderTarget* pTarget) override
    {
        glBindFramebuffer(GL_FRAMEBUFFER,
                          pTarget != nullptr ? static_cast<GLRenderTarget*>(pTarget)->GetFramebuffer() : 0);
        // The winding of front faces depends on where the draws go.
        m_IsStateApplied = false;
    }

    // Clears the buffers named in flags, within the viewport, because the scissor test also cuts
    // glClear. The clear obeys the write masks too, so the mask of each buffer concerned is opened
    // first; otherwise a state with depth writes off would leave the old depth standing.
    void ClearBackend(uint32_t flags, uint32_t argbColor, float depth, int stencil) override
    {
        GLbitfield mask = 0;
        if ((flags & GfxClearFlag::TARGET) != 0)
        {
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            // The colour holds alpha in the top byte, then red, green and blue: 0xFF804020 clears
            // to about (0.502, 0.251, 0.125, 1).
            glClearColor(static_cast<float>((argbColor >> 16) & 0xFF) / 255.0f,
                         static_cast<float>((argbColor >> 8) & 0xFF) / 255.0f,
                         static_cast<float>(argbColor & 0xFF) / 255.0f,
                         static_cast<float>((argbColor >> 24) & 0xFF) / 255.0f);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        if ((flags & GfxClearFlag::ZBUFFER) != 0)
        {
            glDepthMask(GL_TRUE);
            glClearDepth(depth);
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        if ((flags & GfxClearFlag::STENCIL) != 0)
        {
            glStencilMask(0xFF);
            glClearStencil(stencil);
            mask |= GL_STENCIL_BUFFER_BIT;
        }
        glClear(mask);
        // The masks opened for the clear go back to the state's at the next draw.
        m_IsStateApplied = false;
    }

    void ApplyViewport() override
    {
        const GLint x = static_cast<GLint>(m_Viewport.x);
        // Device viewports count from the top; OpenGL's from the bottom. A render target is drawn
        // upside down (its rows run top first, as texture rows do), so its viewport is not turned.
        // Drawing outside the viewport is cut, as the device's own viewport cuts it.
        GLint y = static_cast<GLint>(m_Viewport.y);
        if (m_pRenderTarget == nullptr)
        {
            int drawableWidth = 0;
            int drawableHeight = 0;
            SDL_GL_GetDrawableSize(m_pWindow, &drawableWidth, &drawableHeight);
            // In a drawable 600 high, a viewport at y 100 with height 200 starts at 600 - 300 =
            // 300 counted from the bottom.
            y = drawableHeight - static_cast<GLint>(m_Viewport.y + m_Viewport.height);
        }
        glViewport(x, y, static_cast<GLsizei>(m_Viewport.width), static_cast<GLsizei>(m_Viewport.height));
        glScissor(x, y, static_cast<GLsizei>(m_Viewport.width), static_cast<GLsizei>(m_Viewport.height));
        glDepthRange(m_Viewport.minZ, m_Viewport.maxZ);
    }

    // Issues one draw with the pass the active effect is in. An effect with a begun pass, a vertex
    // buffer and, for indexed draws, an index buffer must be set beforehand, since none of them is
    // checked here.
    void DrawBackend(GfxPrimitiveType type, int startVertex, int vertexCount, bool isIndexed, int baseVertex,
                     int startIndex, int indexCount) override
    {
        GLEffect* pEffect = static_cast<GLEffect*>(m_pActiveEffect);
        const GLPass& pass = pEffect->GetPass(pEffect->GetTechnique(), pEffect->GetCurrentPass());
        ApplyState(false);
        if (pass.viewportLocation >= 0)
        {
            // Passes the viewport in the engine's terms, with y counted from the top, not the
            // turned value given to glViewport.
            glUniform4f(pass.viewportLocation, static_cast<float>(m_Viewport.x), static_cast<float>(m_Viewport.y),
                        static_cast<float>(m_Viewport.width), static_cast<float>(m_Viewport.height));
        }
        if (pass.alphaFuncLocation >= 0)
        {
            // The alpha test is left to the shader, which receives the comparison as the
            // GfxCompare number. A disabled test is sent as ALWAYS, so the shader needs no
            // separate switch. The shader's numbering has to follow the enum.
            glUniform1i(pass.alphaFuncLocation, m_RenderState.alphaTestEnable
                                                    ? static_cast<int>(m_RenderState.alphaFunc)
                                                    : static_cast<int>(GfxCompare::ALWAYS));
        }
        if (pass.alphaRefLocation >= 0)
        {
            // Scales the 0 to 255 reference to the shader's range, so 128 becomes about 0.502.
            glUniform1f(pass.alphaRefLocation, static_cast<float>(m_RenderState.alphaRef) / 255.0f);
        }
        if (pass.flipYLocation >= 0)
        {
            // Tells the shader whether to turn the picture over: 1 for a render target, 0 for the
            // window. The viewport and the winding rest on the same choice, so the three must
            // change together.
            glUniform1f(pass.flipYLocation, m_pRenderTarget != nullptr ? 1.0f : 0.0f);
        }
        BindVertices();
        const GLenum mode = GetPrimitive(type);
        if (isIndexed)
        {
            // The index binding is recorded in the vertex array, so it has to come after
            // BindVertices, which binds that array.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLBuffer*>(m_pIndexBuffer)->GetId());
            // With a buffer bound, the pointer argument is a byte offset. Indices take two bytes,
            // so startIndex 6 becomes offset 12. GL adds baseVertex to each index it reads.
            glDrawElementsBaseVertex(mode, indexCount, GL_UNSIGNED_SHORT,
                                     reinterpret_cast<const void*>(static_cast<uintptr_t>(startIndex) * 2), baseVertex);
        }
        else
        {
            glDrawArrays(mode, startVertex, vertexCount);
        }
    }

private:
    // Makes a white texture of a single texel for each target; the cube needs all six faces filled
    // to be complete.
    void CreateWhiteTextures()
    {
        const uint32_t white = 0xFFFFFFFFu;
        glGenTextures(3, m_WhiteTextures);
        glActiveTexture(SCRATCH_TEXTURE_UNIT);
        glBindTexture(GL_TEXTURE_2D, m_WhiteTextures[0]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);
        // There is just one level, so the limit keeps the texture complete under samplers that use
        // mipmaps.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glBindTexture(GL_TEXTURE_CUBE_MAP, m_WhiteTextures[1]);
        for (int face = 0; face < 6; ++face)
        {
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                         &white);
        }
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, 0);
        glBindTexture(GL_TEXTURE_3D, m_WhiteTextures[2]);
        glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, 1, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);
        glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAX_LEVEL, 0);
    }

    // Records the drawable's size and sets a viewport over all of it. The size comes from SDL and
    // not from the present parameters, because the two can differ.
    void UpdateViewportToBackBuffer()
    {
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(m_pWindow, &width, &height);
        m_DrawableWidth = width;
        m_DrawableHeight = height;
        GfxViewport viewport;
        viewport.width = static_cast<uint32_t>(width);
        viewport.height = static_cast<uint32_t>(height);
        SetViewport(viewport);
    }

    // The window system resizes the drawable when it will (a window made at one size and then set
    // to another, a drag of its border, a switch to full screen), not when the device is reset. A
    // viewport that covered the whole drawable goes on covering it, and the viewport is set again
    // wherever it stands, since turning it to OpenGL's bottom-up rows uses the drawable's height.
    void FollowDrawableSize()
    {
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(m_pWindow, &width, &height);
        // An empty size is passed over without being recorded, so the last real size stays
        // available for comparison when the drawable comes back.
        if ((width == m_DrawableWidth && height == m_DrawableHeight) || width <= 0 || height <= 0)
        {
            return;
        }
        // Compared with the recorded size, so this must be worked out before the new size
        // overwrites it.
        const bool wasWhole = m_Viewport.x == 0 && m_Viewport.y == 0 &&
                              static_cast<int>(m_Viewport.width) == m_DrawableWidth &&
                              static_cast<int>(m_Viewport.height) == m_DrawableHeight;
        m_DrawableWidth = width;
        m_DrawableHeight = height;
        GfxViewport viewport = m_Viewport;
        // While a render target is bound the viewport describes that target, so its size must not
        // follow the window's.
        if (wasWhole && m_pRenderTarget == nullptr)
        {
            viewport.width = static_cast<uint32_t>(width);
            viewport.height = static_cast<uint32_t>(height);
        }
        SetViewport(viewport);
    }

    // Describes the current vertex buffer to GL from the bits of m_VertexFormat. The fields are
    // taken as packed in the order of the tests below, so that order is the memory layout.
    // Position, normal, diffuse and one texture coordinate pair, for example, start at bytes 0,
    // 12, 24 and 28.
    void BindVertices()
    {
        glBindVertexArray(m_VertexArray);
        // Has to precede the attribute calls: glVertexAttribPointer records the buffer bound at
        // that moment.
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLBuffer*>(m_pStreamSource)->GetId());
        const GLsizei stride = m_StreamStride;
        size_t offset = 0;
        // Points one attribute at the running offset and moves the offset past it. It must be
        // called for every field present, or all later fields would be read from the wrong place.
        auto enable = [&](int location, GLint size, GLenum type, GLboolean isNormalized, size_t bytes)
        {
            glEnableVertexAttribArray(static_cast<GLuint>(location));
            glVertexAttribPointer(static_cast<GLuint>(location), size, type, isNormalized, stride,
                                  reinterpret_cast<const void*>(offset));
            offset += bytes;
        };
        // The vertex array is reused between draws, so an attribute missing from this format must
        // be switched off, or GL would go on reading it from an older buffer. The shader then gets
        // (0, 0, 0, 1), which for a colour is opaque black.
        auto disable = [](int location)
        {
            glDisableVertexAttribArray(static_cast<GLuint>(location));
            glVertexAttrib4f(static_cast<GLuint>(location), 0.0f, 0.0f, 0.0f, 1.0f);
        };
        if ((m_VertexFormat & GfxVertexFormat::XYZRHW) != 0)
        {
            enable(GfxAttribute::POSITION, 4, GL_FLOAT, GL_FALSE, 16);
        }
        else if ((m_VertexFormat & GfxVertexFormat::XYZ) != 0)
        {
            enable(GfxAttribute::POSITION, 3, GL_FLOAT, GL_FALSE, 12);
        }
        else
        {
            disable(GfxAttribute::POSITION);
        }
        if ((m_VertexFormat & GfxVertexFormat::NORMAL) != 0)
        {
            enable(GfxAttribute::NORMAL, 3, GL_FLOAT, GL_FALSE, 12);
        }
        else
        {
            disable(GfxAttribute::NORMAL);
        }
        if ((m_VertexFormat & GfxVertexFormat::TANGENT) != 0)
        {
            enable(GfxAttribute::TANGENT, 3, GL_FLOAT, GL_FALSE, 12);
        }
        else
        {
            disable(GfxAttribute::TANGENT);
        }
        if ((m_VertexFormat & GfxVertexFormat::DIFFUSE) != 0)
        {
            // GL_BGRA as the size makes GL read the bytes as blue, green, red, alpha, the order of
            // a little-endian ARGB value. GL accepts it only for normalized attributes, so 255
            // arrives as 1.0.
            enable(GfxAttribute::DIFFUSE, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4);
        }
        else
        {
            disable(GfxAttribute::DIFFUSE);
        }
        if ((m_VertexFormat & GfxVertexFormat::SPECULAR) != 0)
        {
            enable(GfxAttribute::SPECULAR, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4);
        }
        else
        {
            disable(GfxAttribute::SPECULAR);
        }
        // The format keeps the number of coordinate sets from bit 8 up. Two sets are bound at
        // most; further sets in the vertex are stepped over by the stride.
        const int texCount = static_cast<int>((m_VertexFormat & GfxVertexFormat::TEX_MASK) >> 8);
        for (int i = 0; i < 2; ++i)
        {
            if (i < texCount)
            {
                enable(GfxAttribute::TEXCOORD0 + i, 2, GL_FLOAT, GL_FALSE, 8);
            }
            else
            {
                disable(GfxAttribute::TEXCOORD0 + i);
            }
        }
    }

    // Sends the whole render state to GL, unless it equals what was sent last and nothing has
    // disturbed it since. Code that changes any of these GL settings directly must clear
    // m_IsStateApplied, as the clear and the target change do; otherwise this comparison would
    // wrongly skip the work.
    void ApplyState(bool isForced)
    {
        const GfxRenderState& state = m_RenderState;
        if (!isForced && m_IsStateApplied && state == m_AppliedState)
        {
            return;
        }
        if (state.alphaBlendEnable)
        {
            glEnable(GL_BLEND);
        }
        else
        {
            glDisable(GL_BLEND);
        }
        glBlendFunc(GetBlend(state.srcBlend), GetBlend(state.destBlend));
        if (state.zEnable)
        {
            glEnable(GL_DEPTH_TEST);
        }
        else
        {
            // With the test disabled GL writes no depth either, whatever the mask set below says.
            glDisable(GL_DEPTH_TEST);
        }
        glDepthMask(state.zWriteEnable ? GL_TRUE : GL_FALSE);
        glDepthFunc(GetCompare(state.zFunc));
        // The engine's front faces wind clockwise on screen.
        if (state.cullMode == GfxCull::NONE)
        {
            glDisable(GL_CULL_FACE);
        }
        else
        {
            glEnable(GL_CULL_FACE);
            // Drawing upside down into a render target turns the winding over as well.
            const bool isClockwiseFront = (state.cullMode == GfxCull::CCW) != (m_pRenderTarget != nullptr);
            // Back faces are what GL culls, so the mode is expressed by naming the front. CCW on
            // the window makes clockwise the front and drops counterclockwise faces; the same mode
            // on a render target picks GL_CCW, because the picture is upside down there.
            glFrontFace(isClockwiseFront ? GL_CW : GL_CCW);
            glCullFace(GL_BACK);
        }
        glPolygonMode(GL_FRONT_AND_BACK, state.fillMode == GfxFill::WIREFRAME ? GL_LINE : GL_FILL);
        // Bits 1, 2, 4 and 8 allow red, green, blue and alpha, so a mask of 7 leaves the alpha in
        // the target untouched.
        glColorMask((state.colorWriteMask & 1) != 0, (state.colorWriteMask & 2) != 0, (state.colorWriteMask & 4) != 0,
                    (state.colorWriteMask & 8) != 0);
        // GL rejects a size of zero or less with an error, so such sizes become 1.
        glPointSize(state.pointSize > 0.0f ? state.pointSize : 1.0f);
        m_AppliedState = state;
        m_IsStateApplied = true;
    }

    SDL_Window* m_pWindow;
    SDL_GLContext m_Context;
    char m_Description[256];
    bool m_HasS3tc = false;
    GLuint m_VertexArray = 0;
    int m_DrawableWidth = 0;
    int m_DrawableHeight = 0;
    GfxRenderState m_AppliedState;
    // False when GL's settings may no longer match m_AppliedState, which makes the next draw send
    // everything again.
    bool m_IsStateApplied = false;
    std::map<uint32_t, GLuint> m_Samplers;
    GLuint m_WhiteTextures[3] = {0, 0, 0};
};

GLEffect::GLEffect(GLGfxDevice& device, const GfxEffectDesc& desc, GfxEffectPool* pPool)
    : GfxEffect(device, desc, pPool), m_GLDevice(device)
{
}

GLEffect::~GLEffect()
{
    for (std::vector<GLPass>& passes : m_Passes)
    {
        for (GLPass& pass : passes)
        {
            glDeleteProgram(pass.program);
        }
    }
}

// Compiles and links the passes in order and stops at the first that fails, after adding its
// messages to errors. A pass is stored only once it is complete, so the destructor can clean up
// after a partial build. It changes the program in use, so a pass applied earlier must be applied
// again before drawing.
bool GLEffect::Build(std::string& errors)
{
    bool isBuilt = true;
    m_Passes.resize(m_Desc.techniques.size());
    for (size_t t = 0; t < m_Desc.techniques.size() && isBuilt; ++t)
    {
        const GfxTechniqueDesc& technique = m_Desc.techniques[t];
        for (size_t p = 0; p < technique.passes.size(); ++p)
        {
            const GfxPassDesc& passDesc = technique.passes[p];
            char what[160];
            snprintf(what, sizeof(what), "%s, pass %d, vertex program", technique.name.c_str(), static_cast<int>(p));
            const GLuint vertexShader = CompileShader(GL_VERTEX_SHADER, passDesc.vertexSource, what, errors);
            snprintf(what, sizeof(what), "%s, pass %d, fragment program", technique.name.c_str(), static_cast<int>(p));
            // Compiled even if the vertex shader failed, so that one attempt reports the messages
            // of both.
            const GLuint fragmentShader = CompileShader(GL_FRAGMENT_SHADER, passDesc.fragmentSource, what, errors);
            if (vertexShader == 0 || fragmentShader == 0)
            {
                // One of the two may be 0 here, which glDeleteShader ignores.
                glDeleteShader(vertexShader);
                glDeleteShader(fragmentShader);
                isBuilt = false;
                break;
            }
            GLPass pass;
            pass.program = glCreateProgram();
            glAttachShader(pass.program, vertexShader);
            glAttachShader(pass.program, fragmentShader);
            glLinkProgram(pass.program);
            // An attached shader is only marked for deletion and goes when the program does, so
            // nothing has to remember the two names.
            glDeleteShader(vertexShader);
            glDeleteShader(fragmentShader);
            GLint status = GL_FALSE;
            glGetProgramiv(pass.program, GL_LINK_STATUS, &status);
            if (status != GL_TRUE)
            {
                GLint logLength = 0;
                glGetProgramiv(pass.program, GL_INFO_LOG_LENGTH, &logLength);
                std::string log(static_cast<size_t>(logLength > 1 ? logLength : 1), '\0');
                glGetProgramInfoLog(pass.program, static_cast<GLsizei>(log.size()), nullptr, log.data());
                errors += technique.name + ", pass " + std::to_string(p) + ", link: " + log.c_str() + "\n";
                // This program is not in m_Passes yet, so the destructor would not find it.
                glDeleteProgram(pass.program);
                isBuilt = false;
                break;
            }
            // glUniform1i writes to the program in use, so this has to happen before the samplers
            // are given their units.
            glUseProgram(pass.program);
            int unit = 0;
            for (const GfxParameterDesc& parameter : m_Desc.parameters)
            {
                // Gives -1 for a name the program does not use, including one the compiler
                // dropped. It is stored all the same, to keep the vectors in step with the
                // parameter list.
                const GLint location = glGetUniformLocation(pass.program, parameter.name.c_str());
                pass.locations.push_back(location);
                if (IsSamplerType(parameter.type) && location >= 0)
                {
                    // Units are counted among the samplers this program really uses: if the second
                    // of three is unused, the others get units 0 and 1. The assignment stays in
                    // the program and is not repeated later. A pass must keep to 15 samplers,
                    // because the next unit is the scratch unit.
                    glUniform1i(location, unit);
                    pass.units.push_back(unit++);
                }
                else
                {
                    pass.units.push_back(-1);
                }
            }
            pass.uploadedVersions.assign(m_Desc.parameters.size(), 0);
            pass.viewportLocation = glGetUniformLocation(pass.program, "yarv_Viewport");
            pass.alphaFuncLocation = glGetUniformLocation(pass.program, "yarv_AlphaFunc");
            pass.alphaRefLocation = glGetUniformLocation(pass.program, "yarv_AlphaRef");
            pass.flipYLocation = glGetUniformLocation(pass.program, "yarv_FlipY");
            m_Passes[t].push_back(pass);
        }
    }
    glUseProgram(0);
    return isBuilt;
}

// Makes the pass's program current and sends every parameter, whatever versions were recorded.
void GLEffect::ApplyPass(int technique, int pass)
{
    GLPass& glPass = m_Passes[static_cast<size_t>(technique)][static_cast<size_t>(pass)];
    glUseProgram(glPass.program);
    Upload(glPass, true);
}

// Sends what has changed since the last upload. It does not select the program, so ApplyPass for
// the same pass must be what came before.
void GLEffect::Commit(int technique, int pass)
{
    Upload(m_Passes[static_cast<size_t>(technique)][static_cast<size_t>(pass)], false);
}

// Writes the effect's parameters into the program in use, which must be that of glPass. Samplers
// are bound on each call; other values are sent if isWhole is set or their version differs from
// the recorded one.
void GLEffect::Upload(GLPass& glPass, bool isWhole)
{
    for (size_t i = 0; i < m_Desc.parameters.size(); ++i)
    {
        const GLint location = glPass.locations[i];
        if (location < 0)
        {
            continue;
        }
        const GfxParameterDesc& parameter = m_Desc.parameters[i];
        const GfxParameterValue& value = GetValue(static_cast<int>(i));
        if (IsSamplerType(parameter.type))
        {
            // Units are shared by every program: a pass binds its textures whenever it is applied.
            const GLuint unit = static_cast<GLuint>(glPass.units[i]);
            glActiveTexture(GL_TEXTURE0 + unit);
            const GLenum target = parameter.type == GfxParameterType::SAMPLER_CUBE ? GL_TEXTURE_CUBE_MAP
                                  : parameter.type == GfxParameterType::SAMPLER_3D ? GL_TEXTURE_3D
                                                                                   : GL_TEXTURE_2D;
            const GLTexture* pTexture = static_cast<const GLTexture*>(value.pTexture);
            // A texture made for another target cannot be bound to this one, so it is treated like
            // a missing texture and white takes its place.
            glBindTexture(target, pTexture != nullptr && pTexture->GetTarget() == target
                                      ? pTexture->GetId()
                                      : m_GLDevice.GetWhiteTexture(target));
            // The sampler object overrides the texture's own filter and wrap settings, so one
            // texture can be read differently by two parameters.
            glBindSampler(unit, m_GLDevice.GetSampler(parameter.sampler));
            continue;
        }
        if (!isWhole && glPass.uploadedVersions[i] == value.version)
        {
            continue;
        }
        glPass.uploadedVersions[i] = value.version;
        // An arraySize of 0 means a single value. The value must hold count times the components
        // of its type: an array of 4 VEC3 reads 12 floats.
        const GLsizei count = parameter.arraySize > 0 ? parameter.arraySize : 1;
        const float* pFloats = value.floats.data();
        switch (parameter.type)
        {
            case GfxParameterType::FLOAT:
                glUniform1fv(location, count, pFloats);
                break;
            case GfxParameterType::VEC2:
                glUniform2fv(location, count, pFloats);
                break;
            case GfxParameterType::VEC3:
                glUniform3fv(location, count, pFloats);
                break;
            case GfxParameterType::VEC4:
                glUniform4fv(location, count, pFloats);
                break;
            case GfxParameterType::MAT4:
                // GL_TRUE has GL transpose on upload: the engine's matrices are stored row by row,
                // while GL takes columns.
                glUniformMatrix4fv(location, count, GL_TRUE, pFloats);
                break;
            case GfxParameterType::INT:
            case GfxParameterType::BOOL:
                // Integers and booleans are kept as floats like the rest and converted here, so
                // 3.0 is sent as 3.
                glUniform1i(location, static_cast<GLint>(pFloats[0]));
                break;
            default:
                break;
        }
    }
    // Leaves unit 0 active, so the active unit does not depend on how many samplers the pass had.
    glActiveTexture(GL_TEXTURE0);
}

} // namespace

// Makes a context for the window and the device that owns it. Returns null if there is no native
// window, or if the context cannot be made or made current. The window must outlive the device,
// which keeps using it for swaps and size queries.
GfxDevice* CreateGLGfxDevice(WindowHandle window, const GfxPresentParameters& parameters)
{
    if (window == nullptr || window->pNative == nullptr)
    {
        return nullptr;
    }
    SDL_Window* pWindow = static_cast<SDL_Window*>(window->pNative);
    SDL_GLContext context = SDL_GL_CreateContext(pWindow);
    if (context == nullptr)
    {
        fprintf(stderr, "SDL_GL_CreateContext failed: %s\n", SDL_GetError());
        return nullptr;
    }
    // The device's constructor calls GL at once, so the context must be current first. No device
    // owns the context yet, so on failure it is deleted here.
    if (SDL_GL_MakeCurrent(pWindow, context) != 0)
    {
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    return new GLGfxDevice(pWindow, context, parameters);
}

} // namespace Yarv::Platform
