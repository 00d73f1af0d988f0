/*
 * Implements the device, texture, buffer and effect interfaces with no graphics hardware behind
 * them. Uploads, draws and pass changes do nothing, while the checks and results a caller can
 * observe are still produced. CreateNullGfxDevice is the way in, and the device then acts as
 * factory for the other objects, passing itself to each. A simulated state shared by Reset,
 * BeginFrame and Present decides whether they succeed, and the last clear colour is what a read of
 * the back buffer returns.
 */
#include "Engine/Platform/GfxDevice.h"
#include "Engine/Platform/GfxEffect.h"

namespace Yarv::Platform
{

namespace
{

class NullTexture : public GfxTexture
{
public:
    NullTexture(GfxDevice& device, GfxTextureType type, GfxFormat format, int width, int height, int depth,
                int levelCount)
        : GfxTexture(device, type, format, width, height, depth, levelCount)
    {
    }

protected:
    void UploadLevel(int, int, const void*, size_t) override {}
};

class NullBuffer : public GfxBuffer
{
public:
    NullBuffer(GfxDevice& device, GfxBufferKind kind, size_t size) : GfxBuffer(device, kind, size) {}

protected:
    void Upload(size_t, size_t, bool) override {}
};

class NullEffect : public GfxEffect
{
public:
    NullEffect(GfxDevice& device, const GfxEffectDesc& desc, GfxEffectPool* pPool) : GfxEffect(device, desc, pPool) {}

    // No shader is compiled, so a technique counts as valid when its index is in range and it has
    // at least one pass. The range tests come first because they guard the subscript.
    bool ValidateTechnique(int technique) override
    {
        return technique >= 0 && technique < GetTechniqueCount() &&
               !m_Desc.techniques[static_cast<size_t>(technique)].passes.empty();
    }

protected:
    void ApplyPass(int, int) override {}
    void Commit(int, int) override {}
};

class NullGfxDevice : public GfxDevice
{
public:
    explicit NullGfxDevice(const GfxPresentParameters& parameters) : GfxDevice(parameters)
    {
        // Starts with the identity ramp. Multiplying by 257 spreads 0..255 over the full 16 bits:
        // 0 stays 0, 128 becomes 32896 and 255 becomes 65535.
        for (int i = 0; i < 256; ++i)
        {
            m_GammaRamp[0][i] = m_GammaRamp[1][i] = m_GammaRamp[2][i] = static_cast<uint16_t>(i * 257);
        }
    }

    GfxDeviceState GetState() override { return m_SimulatedState; }

    bool Reset(const GfxPresentParameters& parameters) override
    {
        // A LOST device refuses before anything is written, so the previous parameters and
        // viewport stay in force. From other states the reset succeeds and returns the device to
        // OK.
        if (m_SimulatedState == GfxDeviceState::LOST)
        {
            return false;
        }
        m_SimulatedState = GfxDeviceState::OK;
        m_PresentParameters = parameters;
        GfxViewport viewport;
        viewport.width = parameters.backBufferWidth;
        viewport.height = parameters.backBufferHeight;
        SetViewport(viewport);
        return true;
    }

    bool BeginFrame() override { return m_SimulatedState == GfxDeviceState::OK; }
    void EndFrame() override {}

    bool Present() override
    {
        if (m_SimulatedState != GfxDeviceState::OK)
        {
            return false;
        }
        // Counts successful presents only, as the state check above has already returned.
        ++m_PresentCount;
        return true;
    }

    void SetCursorPosition(int, int) override {}
    const char* GetDescription() override { return "null device"; }
    bool IsShown() const override { return false; }
    bool SupportsTextureFormat(GfxFormat format) override
    {
        // Both values are markers, not usable formats. CreateTexture relies on this test as well.
        return format != GfxFormat::UNKNOWN && format != GfxFormat::COUNT;
    }

    GfxTexture* CreateTexture(GfxTextureType type, GfxFormat format, int width, int height, int depth,
                              int levelCount) override
    {
        // Bad sizes, level counts and formats give null, so callers must check the result.
        if (width <= 0 || height <= 0 || depth <= 0 || levelCount <= 0 || !SupportsTextureFormat(format))
        {
            return nullptr;
        }
        return new NullTexture(*this, type, format, width, height, depth, levelCount);
    }

    GfxBuffer* CreateBuffer(GfxBufferKind kind, size_t size) override
    {
        return size > 0 ? new NullBuffer(*this, kind, size) : nullptr;
    }

    bool SetGammaRamp(const uint16_t* red, const uint16_t* green, const uint16_t* blue) override
    {
        for (int i = 0; i < 256; ++i)
        {
            // Each input array must hold 256 entries. The values are copied, so the caller's
            // arrays need not outlive the call.
            m_GammaRamp[0][i] = red[i];
            m_GammaRamp[1][i] = green[i];
            m_GammaRamp[2][i] = blue[i];
        }
        return true;
    }

    bool GetGammaRamp(uint16_t* red, uint16_t* green, uint16_t* blue) override
    {
        for (int i = 0; i < 256; ++i)
        {
            red[i] = m_GammaRamp[0][i];
            green[i] = m_GammaRamp[1][i];
            blue[i] = m_GammaRamp[2][i];
        }
        return true;
    }

    bool ReadBackBuffer(std::vector<uint32_t>& pixels, int& width, int& height) override
    {
        // Nothing is drawn: the picture is the colour of the last clear.
        width = static_cast<int>(m_PresentParameters.backBufferWidth);
        height = static_cast<int>(m_PresentParameters.backBufferHeight);
        // Widening before the multiplication keeps the product out of int. A 640 by 480 buffer
        // yields 307200 equal pixels, replacing whatever the vector held.
        pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), m_ClearColor);
        return width > 0 && height > 0;
    }

protected:
    GfxEffect* CreateBackendEffect(const GfxEffectDesc& desc, GfxEffectPool* pPool, std::string&) override
    {
        return new NullEffect(*this, desc, pPool);
    }

    void ClearBackend(uint32_t flags, uint32_t argbColor, float, int) override
    {
        // A clear without TARGET leaves the remembered colour alone, so ReadBackBuffer goes on
        // returning the earlier one.
        if ((flags & GfxClearFlag::TARGET) != 0)
        {
            m_ClearColor = argbColor;
        }
    }

    void ApplyViewport() override {}
    void DrawBackend(GfxPrimitiveType, int, int, bool, int, int, int) override {}

private:
    // Opaque black in ARGB order, reported until the first clear that includes TARGET.
    uint32_t m_ClearColor = 0xFF000000u;
    uint16_t m_GammaRamp[3][256] = {};
};

} // namespace

// The window handle is ignored, and the device is allocated with new.
GfxDevice* CreateNullGfxDevice(WindowHandle, const GfxPresentParameters& parameters)
{
    return new NullGfxDevice(parameters);
}

} // namespace Yarv::Platform
