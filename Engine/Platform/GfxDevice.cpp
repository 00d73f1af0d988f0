/*
 * Implements the part of the graphics device that both backends share: it checks arguments, keeps
 * counts and bindings, and passes accepted work to virtual functions of the backend. Textures and
 * buffers report to the device when they are built and destroyed, and the device uses this to
 * clear bindings to them. Its lists hold plain pointers and own nothing, so a device must outlive
 * its resources. A draw needs an active effect pass and a stream source, and an index buffer if
 * indexed; it is checked, counted, logged and then sent on.
 */
#include "Engine/Platform/GfxDevice.h"

#include "Engine/Platform/GfxEffect.h"

#include <algorithm>
#include <atomic>

namespace Yarv::Platform
{

namespace
{
// Read by GfxDevice::Create alone, so setting it does not affect devices that already exist.
std::atomic<bool> s_CreationFails{false};

} // namespace

GfxDevice* GfxDevice::Create(WindowHandle window, const GfxPresentParameters& parameters)
{
    if (s_CreationFails.load())
    {
        return nullptr;
    }
    if (GetBackend() == Backend::SDL)
    {
        return CreateGLGfxDevice(window, parameters);
    }
    return CreateNullGfxDevice(window, parameters);
}

void SetGfxDeviceCreationFailsForTesting(bool fails)
{
    s_CreationFails.store(fails);
}

// The depth is kept for volumes only and forced to 1 otherwise. Registration happens before the
// derived class is built, so OnTextureCreated may store the pointer but must not call virtual
// functions on it.
GfxTexture::GfxTexture(GfxDevice& device, GfxTextureType type, GfxFormat format, int width, int height, int depth,
                       int levelCount)
    : m_Device(device), m_Type(type), m_Format(format), m_Width(width), m_Height(height),
      m_Depth(type == GfxTextureType::VOLUME ? depth : 1), m_LevelCount(levelCount)
{
    m_Device.OnTextureCreated(this);
}

// The derived part is already gone here; the device may use the pointer only to find and drop
// references.
GfxTexture::~GfxTexture()
{
    m_Device.OnTextureDestroyed(this);
}

int GfxTexture::GetLevelWidth(int level) const
{
    return GetMipExtent(m_Width, level);
}

int GfxTexture::GetLevelHeight(int level) const
{
    return GetMipExtent(m_Height, level);
}

// Cube and 2D textures have one slice at every level.
int GfxTexture::GetLevelDepth(int level) const
{
    return m_Type == GfxTextureType::VOLUME ? GetMipExtent(m_Depth, level) : 1;
}

bool GfxTexture::SetLevelData(int face, int level, const void* pData, size_t size)
{
    if (face < 0 || face >= GetFaceCount() || level < 0 || level >= m_LevelCount || pData == nullptr)
    {
        return false;
    }
    // One slice times the number of slices: a volume level 4 deep needs four surfaces' worth of
    // bytes. A mismatch uploads nothing, which spares the backend from reading past pData.
    const size_t expected = GetSurfaceByteSize(m_Format, GetLevelWidth(level), GetLevelHeight(level)) *
                            static_cast<size_t>(GetLevelDepth(level));
    if (size != expected)
    {
        return false;
    }
    UploadLevel(face, level, pData, size);
    return true;
}

GfxBuffer::GfxBuffer(GfxDevice& device, GfxBufferKind kind, size_t size) : m_Device(device), m_Kind(kind), m_Data(size)
{
    m_Device.OnBufferCreated();
}

GfxBuffer::~GfxBuffer()
{
    m_Device.OnBufferDestroyed(this);
}

void* GfxBuffer::Lock(size_t offset, size_t size, bool discard)
{
    // Written as a subtraction because offset + size could wrap around; testing the offset first
    // keeps the subtraction from doing so. With 100 bytes and offset 60, a size of 40 fits and 41
    // does not.
    if (m_IsLocked || offset > m_Data.size() || size > m_Data.size() - offset)
    {
        return nullptr;
    }
    m_IsLocked = true;
    // Discard is just remembered for Upload; the bytes on the CPU side stay as they are.
    m_IsDiscardLock = discard;
    m_LockOffset = offset;
    m_LockSize = size;
    return m_Data.data() + offset;
}

// Sends just the locked range to the backend, so writes outside it would not reach the device.
// Without a lock it does nothing.
void GfxBuffer::Unlock()
{
    if (!m_IsLocked)
    {
        return;
    }
    m_IsLocked = false;
    Upload(m_LockOffset, m_LockSize, m_IsDiscardLock);
}

// Starts with a viewport the size of the back buffer. It is not applied here, since ApplyViewport
// belongs to a derived class that is not built yet.
GfxDevice::GfxDevice(const GfxPresentParameters& parameters) : m_PresentParameters(parameters)
{
    m_Viewport.width = parameters.backBufferWidth;
    m_Viewport.height = parameters.backBufferHeight;
}

// Does not delete the listed resources. Textures and buffers call back into the device from their
// destructors, so their owners must delete them first.
GfxDevice::~GfxDevice() = default;

void GfxDevice::Clear(uint32_t flags, uint32_t argbColor, float depth, int stencil)
{
    ++m_ClearCount;
    ClearBackend(flags, argbColor, depth, stencil);
}

GfxEffect* GfxDevice::CreateEffect(const GfxEffectDesc& desc, GfxEffectPool* pPool, std::string& errors)
{
    // Clears messages of an earlier call, so that text left after a success comes from this
    // effect.
    errors.clear();
    GfxEffect* pEffect = CreateBackendEffect(desc, pPool, errors);
    if (pEffect != nullptr)
    {
        // Effects enter the list here, not through a callback as textures do. One missing from it
        // would not be told when a texture goes away.
        m_Effects.push_back(pEffect);
    }
    return pEffect;
}

GfxEffectPool* GfxDevice::CreateEffectPool()
{
    return new GfxEffectPool(*this);
}

void GfxDevice::SetViewport(const GfxViewport& viewport)
{
    m_Viewport = viewport;
    // Takes no arguments, so the new viewport has to be stored first.
    ApplyViewport();
}

// Nothing is checked here; a null buffer or a stride of zero or less makes later draws return
// false.
void GfxDevice::SetStreamSource(GfxBuffer* pBuffer, int stride)
{
    m_pStreamSource = pBuffer;
    m_StreamStride = stride;
}

// Effects and pools are both told, so that neither keeps a pointer to the deleted texture.
void GfxDevice::OnTextureDestroyed(GfxTexture* pTexture)
{
    m_Textures.erase(std::remove(m_Textures.begin(), m_Textures.end(), pTexture), m_Textures.end());
    for (GfxEffect* pEffect : m_Effects)
    {
        pEffect->ForgetTexture(pTexture);
    }
    for (GfxEffectPool* pPool : m_Pools)
    {
        pPool->ForgetTexture(pTexture);
    }
}

// Unbinding makes a later draw return false instead of reading freed memory.
void GfxDevice::OnBufferDestroyed(GfxBuffer* pBuffer)
{
    --m_LiveBufferCount;
    if (m_pStreamSource == pBuffer)
    {
        m_pStreamSource = nullptr;
    }
    if (m_pIndexBuffer == pBuffer)
    {
        m_pIndexBuffer = nullptr;
    }
}

void GfxDevice::OnEffectDestroyed(GfxEffect* pEffect)
{
    m_Effects.erase(std::remove(m_Effects.begin(), m_Effects.end(), pEffect), m_Effects.end());
    // An effect deleted while its pass is active ends that pass for the device, and draws fail
    // until another is set.
    if (m_pActiveEffect == pEffect)
    {
        m_pActiveEffect = nullptr;
    }
}

void GfxDevice::OnEffectPoolDestroyed(GfxEffectPool* pPool)
{
    m_Pools.erase(std::remove(m_Pools.begin(), m_Pools.end(), pPool), m_Pools.end());
}

bool GfxDevice::DrawPrimitive(GfxPrimitiveType type, int startVertex, int primitiveCount)
{
    const int vertexCount = GetPrimitiveVertexCount(type, primitiveCount);
    if (m_pActiveEffect == nullptr || m_pStreamSource == nullptr || m_StreamStride <= 0 || vertexCount <= 0 ||
        startVertex < 0)
    {
        return false;
    }
    // The signs are checked above, so the casts cannot turn a negative into a huge value. Starting
    // at vertex 4 with 6 vertices of 32 bytes needs (4 + 6) * 32 = 320 bytes.
    const size_t end =
        (static_cast<size_t>(startVertex) + static_cast<size_t>(vertexCount)) * static_cast<size_t>(m_StreamStride);
    if (end > m_pStreamSource->GetSize())
    {
        return false;
    }
    // Refused draws have returned by now and are neither counted nor logged.
    ++m_DrawCallCount;
    LogDraw(type, primitiveCount, vertexCount, false);
    DrawBackend(type, startVertex, vertexCount, false, 0, 0, 0);
    return true;
}

bool GfxDevice::DrawIndexedPrimitive(GfxPrimitiveType type, int baseVertex, int minIndex, int vertexCount,
                                     int startIndex, int primitiveCount)
{
    const int indexCount = GetPrimitiveVertexCount(type, primitiveCount);
    if (m_pActiveEffect == nullptr || m_pStreamSource == nullptr || m_pIndexBuffer == nullptr || m_StreamStride <= 0 ||
        indexCount <= 0 || startIndex < 0 || baseVertex < 0 || vertexCount <= 0)
    {
        return false;
    }
    // Indices are 16-bit, hence the 2: start 6 plus 12 indices needs 36 bytes.
    const size_t indexEnd = (static_cast<size_t>(startIndex) + static_cast<size_t>(indexCount)) * 2;
    // A negative minIndex counts as 0. Base 10, minimum 2 and 8 vertices of 20 bytes need 20 * 20
    // = 400 bytes.
    const size_t vertexEnd = (static_cast<size_t>(baseVertex) + static_cast<size_t>(minIndex < 0 ? 0 : minIndex) +
                              static_cast<size_t>(vertexCount)) *
                             static_cast<size_t>(m_StreamStride);
    // Has to pass before the loop below, which reads the indices from the buffer's CPU copy.
    if (indexEnd > m_pIndexBuffer->GetSize() || vertexEnd > m_pStreamSource->GetSize())
    {
        return false;
    }
    // An index past the vertices given would read memory the buffer does not hold.
    const uint16_t* pIndices = reinterpret_cast<const uint16_t*>(m_pIndexBuffer->GetData()) + startIndex;
    // The limit is the whole buffer, not the range the caller named. With 400 bytes and stride 20
    // it is 20, so with base 10 index 9 passes and 10 refuses the draw. The scan costs time for
    // each index drawn.
    const size_t vertexLimit = m_pStreamSource->GetSize() / static_cast<size_t>(m_StreamStride);
    for (int i = 0; i < indexCount; ++i)
    {
        if (static_cast<size_t>(baseVertex) + pIndices[i] >= vertexLimit)
        {
            return false;
        }
    }
    ++m_DrawCallCount;
    LogDraw(type, primitiveCount, vertexCount, true);
    DrawBackend(type, 0, vertexCount, true, baseVertex, startIndex, indexCount);
    return true;
}

// Relies on the draw functions having checked that an effect is active. Once the log is full the
// earliest records stay, while m_DrawCallCount goes on counting.
void GfxDevice::LogDraw(GfxPrimitiveType type, int primitiveCount, int vertexCount, bool isIndexed)
{
    if (m_DrawLog.size() >= MAX_DRAW_LOG)
    {
        return;
    }
    GfxDrawRecord record;
    record.type = type;
    record.primitiveCount = primitiveCount;
    record.vertexCount = vertexCount;
    record.isIndexed = isIndexed;
    const GfxEffectDesc& desc = m_pActiveEffect->GetDesc();
    record.effectName = desc.name;
    if (m_pActiveEffect->GetTechnique() >= 0)
    {
        record.techniqueName = m_pActiveEffect->GetTechniqueName(m_pActiveEffect->GetTechnique());
    }
    record.pass = m_pActiveEffect->GetCurrentPass();
    // Goes through the sampler parameters of the whole effect in their declared order. An unbound
    // one adds an empty name, so that positions in the list still match the samplers.
    for (size_t i = 0; i < desc.parameters.size(); ++i)
    {
        if (IsSamplerType(desc.parameters[i].type))
        {
            const GfxTexture* pTexture = m_pActiveEffect->GetValue(static_cast<int>(i)).pTexture;
            record.textureNames.push_back(pTexture != nullptr ? pTexture->GetDebugName() : std::string());
        }
    }
    m_DrawLog.push_back(std::move(record));
}

} // namespace Yarv::Platform
