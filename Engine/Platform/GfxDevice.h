#pragma once

#include "Engine/Platform/GfxTypes.h"
#include "Engine/Platform/Window.h"

#include <cstdint>
#include <string>
#include <vector>

// The graphics device under the engine's D3D9 object: OpenGL 3.3 core on the SDL backend, a null
// device on the headless one. The null device accepts every call, keeps every resource it is given
// (buffers keep their bytes, textures their size and format) and logs what it was asked to draw, so
// everything above it runs, and can be checked, without a GPU.
//
// Resources are made by the device and freed with delete by their owner; a texture that goes away
// is unbound from every effect that held it. Everything here runs on the main thread.

namespace Yarv::Platform
{

class GfxDevice;
class GfxEffect;
class GfxEffectPool;
struct GfxEffectDesc;

enum class GfxDeviceState
{
    OK,
    LOST,      // not usable now, nor resettable yet
    NOT_RESET, // lost, and may be reset now
};

class GfxTexture
{
public:
    virtual ~GfxTexture();
    GfxTexture(const GfxTexture&) = delete;
    GfxTexture& operator=(const GfxTexture&) = delete;

    GfxTextureType GetType() const { return m_Type; }
    GfxFormat GetFormat() const { return m_Format; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetDepth() const { return m_Depth; }
    int GetLevelCount() const { return m_LevelCount; }
    int GetFaceCount() const { return m_Type == GfxTextureType::CUBE ? 6 : 1; }
    int GetLevelWidth(int level) const;
    int GetLevelHeight(int level) const;
    int GetLevelDepth(int level) const;

    // Replaces one whole level: rows top first, each slice of a volume after the other, in the
    // texture's format. False when the size does not match the level.
    bool SetLevelData(int face, int level, const void* pData, size_t size);

    // A name for logs and the null device's draw log.
    void SetDebugName(const char* name) { m_DebugName = name != nullptr ? name : ""; }
    const std::string& GetDebugName() const { return m_DebugName; }

protected:
    GfxTexture(GfxDevice& device, GfxTextureType type, GfxFormat format, int width, int height, int depth,
               int levelCount);
    virtual void UploadLevel(int face, int level, const void* pData, size_t size) = 0;

    GfxDevice& m_Device;

private:
    GfxTextureType m_Type;
    GfxFormat m_Format;
    int m_Width;
    int m_Height;
    int m_Depth;
    int m_LevelCount;
    std::string m_DebugName;
};

enum class GfxBufferKind
{
    VERTEX,
    INDEX16,
};

// A buffer the CPU writes and the device reads. The bytes are kept on the CPU side as well, so a
// lock hands out memory at once and the null device can show what was written.
class GfxBuffer
{
public:
    virtual ~GfxBuffer();
    GfxBuffer(const GfxBuffer&) = delete;
    GfxBuffer& operator=(const GfxBuffer&) = delete;

    GfxBufferKind GetKind() const { return m_Kind; }
    size_t GetSize() const { return m_Data.size(); }
    // Memory for the bytes [offset, offset + size); discard drops what the buffer held before.
    // Null when the range does not fit or the buffer is already locked.
    void* Lock(size_t offset, size_t size, bool discard);
    void Unlock();
    bool IsLocked() const { return m_IsLocked; }
    const uint8_t* GetData() const { return m_Data.data(); }

protected:
    GfxBuffer(GfxDevice& device, GfxBufferKind kind, size_t size);
    virtual void Upload(size_t offset, size_t size, bool discard) = 0;

    GfxDevice& m_Device;

private:
    GfxBufferKind m_Kind;
    std::vector<uint8_t> m_Data;
    bool m_IsLocked = false;
    bool m_IsDiscardLock = false;
    size_t m_LockOffset = 0;
    size_t m_LockSize = 0;
};

// One draw as the device was asked for it: what the null device logs.
struct GfxDrawRecord
{
    GfxPrimitiveType type = GfxPrimitiveType::TRIANGLE_LIST;
    int primitiveCount = 0;
    int vertexCount = 0;
    bool isIndexed = false;
    std::string effectName;
    std::string techniqueName;
    int pass = -1;
    // The texture bound to each sampler of the pass, by debug name ("" for none).
    std::vector<std::string> textureNames;
};

namespace GfxClearFlag
{
constexpr uint32_t TARGET = 1;
constexpr uint32_t ZBUFFER = 2;
constexpr uint32_t STENCIL = 4;
} // namespace GfxClearFlag

class GfxDevice
{
public:
    // A device presenting into the window on the running backend, or null when none can be made.
    static GfxDevice* Create(WindowHandle window, const GfxPresentParameters& parameters);

    virtual ~GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    virtual GfxDeviceState GetState() = 0;
    // Takes new presentation parameters (back buffer size, interval); false when the device is
    // still lost.
    virtual bool Reset(const GfxPresentParameters& parameters) = 0;
    const GfxPresentParameters& GetPresentParameters() const { return m_PresentParameters; }

    virtual bool BeginFrame() = 0;
    virtual void EndFrame() = 0;
    // Clears the current viewport.
    void Clear(uint32_t flags, uint32_t argbColor, float depth, int stencil);
    // Shows the frame; false when the device was lost doing it.
    virtual bool Present() = 0;

    virtual void SetCursorPosition(int x, int y) = 0;
    void ShowCursor(bool isShown) { m_IsCursorShown = isShown; }
    bool IsCursorShown() const { return m_IsCursorShown; }

    // A line naming the device, for the log.
    virtual const char* GetDescription() = 0;
    // Whether textures of the format can be made; others must be converted first.
    virtual bool SupportsTextureFormat(GfxFormat format) = 0;
    // Whether the frames it draws reach a screen: the null device's reach no one, so that what only
    // drawing reads need not be kept up for it.
    virtual bool IsShown() const { return true; }

    // Resources. Each is null when it could not be made.
    virtual GfxTexture* CreateTexture(GfxTextureType type, GfxFormat format, int width, int height, int depth,
                                      int levelCount) = 0;
    virtual GfxBuffer* CreateBuffer(GfxBufferKind kind, size_t size) = 0;
    // A compiled effect, or null with the compiler's messages in errors. Warnings of an effect that
    // was made are left in errors too.
    GfxEffect* CreateEffect(const GfxEffectDesc& desc, GfxEffectPool* pPool, std::string& errors);
    GfxEffectPool* CreateEffectPool();

    // The ramp of each channel, 256 levels of 0..65535. False when the display takes none.
    virtual bool SetGammaRamp(const uint16_t* red, const uint16_t* green, const uint16_t* blue) = 0;
    virtual bool GetGammaRamp(uint16_t* red, uint16_t* green, uint16_t* blue) = 0;

    // The back buffer as 32-bit ARGB pixels, top row first.
    virtual bool ReadBackBuffer(std::vector<uint32_t>& pixels, int& width, int& height) = 0;

    void SetViewport(const GfxViewport& viewport);
    const GfxViewport& GetViewport() const { return m_Viewport; }

    const GfxRenderState& GetRenderState() const { return m_RenderState; }
    void SetRenderState(const GfxRenderState& state) { m_RenderState = state; }

    void SetStreamSource(GfxBuffer* pBuffer, int stride);
    void SetVertexFormat(uint32_t vertexFormat) { m_VertexFormat = vertexFormat; }
    void SetIndices(GfxBuffer* pBuffer) { m_pIndexBuffer = pBuffer; }
    // Draws from the bound vertex buffer with the effect pass that is begun; false (and nothing
    // drawn) when the counts reach past the buffers or no pass is begun.
    bool DrawPrimitive(GfxPrimitiveType type, int startVertex, int primitiveCount);
    bool DrawIndexedPrimitive(GfxPrimitiveType type, int baseVertex, int minIndex, int vertexCount, int startIndex,
                              int primitiveCount);

    // Counts and the draw log (the first MAX_DRAW_LOG draws since the last clear).
    static constexpr size_t MAX_DRAW_LOG = 20000;
    int GetPresentCount() const { return m_PresentCount; }
    int GetClearCount() const { return m_ClearCount; }
    int GetDrawCallCount() const { return m_DrawCallCount; }
    const std::vector<GfxDrawRecord>& GetDrawLog() const { return m_DrawLog; }
    void ClearDrawLog() { m_DrawLog.clear(); }
    int GetLiveTextureCount() const { return static_cast<int>(m_Textures.size()); }
    int GetLiveBufferCount() const { return m_LiveBufferCount; }
    int GetLiveEffectCount() const { return static_cast<int>(m_Effects.size()); }

    // Test support: the device behaves as if the system took it away.
    void SimulateLost(bool isResettable)
    {
        m_SimulatedState = isResettable ? GfxDeviceState::NOT_RESET : GfxDeviceState::LOST;
    }

    // Bookkeeping of the resources and of the effect whose pass is begun; for the resource and
    // effect classes only.
    void OnTextureCreated(GfxTexture* pTexture) { m_Textures.push_back(pTexture); }
    void OnTextureDestroyed(GfxTexture* pTexture);
    void OnBufferCreated() { ++m_LiveBufferCount; }
    void OnBufferDestroyed(GfxBuffer* pBuffer);
    void OnEffectDestroyed(GfxEffect* pEffect);
    void OnEffectPoolCreated(GfxEffectPool* pPool) { m_Pools.push_back(pPool); }
    void OnEffectPoolDestroyed(GfxEffectPool* pPool);
    void SetActivePass(GfxEffect* pEffect) { m_pActiveEffect = pEffect; }
    GfxEffect* GetActiveEffect() const { return m_pActiveEffect; }

protected:
    explicit GfxDevice(const GfxPresentParameters& parameters);

    virtual GfxEffect* CreateBackendEffect(const GfxEffectDesc& desc, GfxEffectPool* pPool, std::string& errors) = 0;
    virtual void ClearBackend(uint32_t flags, uint32_t argbColor, float depth, int stencil) = 0;
    virtual void ApplyViewport() = 0;
    virtual void DrawBackend(GfxPrimitiveType type, int startVertex, int vertexCount, bool isIndexed, int baseVertex,
                             int startIndex, int indexCount) = 0;

    GfxPresentParameters m_PresentParameters;
    GfxViewport m_Viewport;
    GfxRenderState m_RenderState;
    GfxBuffer* m_pStreamSource = nullptr;
    int m_StreamStride = 0;
    uint32_t m_VertexFormat = 0;
    GfxBuffer* m_pIndexBuffer = nullptr;
    GfxEffect* m_pActiveEffect = nullptr;
    int m_PresentCount = 0;
    int m_ClearCount = 0;
    int m_DrawCallCount = 0;
    bool m_IsCursorShown = false;
    GfxDeviceState m_SimulatedState = GfxDeviceState::OK;

private:
    void LogDraw(GfxPrimitiveType type, int primitiveCount, int vertexCount, bool isIndexed);

    std::vector<GfxTexture*> m_Textures;
    std::vector<GfxEffect*> m_Effects;
    std::vector<GfxEffectPool*> m_Pools;
    int m_LiveBufferCount = 0;
    std::vector<GfxDrawRecord> m_DrawLog;
};

GfxDevice* CreateNullGfxDevice(WindowHandle window, const GfxPresentParameters& parameters);
GfxDevice* CreateGLGfxDevice(WindowHandle window, const GfxPresentParameters& parameters);

// Test support: make device creation fail on the running backend (simulates a machine without a
// usable graphics device).
void SetGfxDeviceCreationFailsForTesting(bool fails);

} // namespace Yarv::Platform
