#pragma once

#include "Engine/Platform/GfxTypes.h"
#include "Engine/Render/Texture/Texture.h"

namespace Yarv
{

namespace Platform
{
class GfxDevice;
class GfxRenderTarget;
} // namespace Platform

// A picture of a fraction of the screen that a pass draws into between BeginScene and EndScene and
// later passes sample as a texture: its size is the back buffer's divided by the divisors (whole
// numbers, at least one pixel), with a depth buffer of its own when asked for. The texture system
// keeps up to eight of them (the glow alone takes six) and makes each again whenever the device or
// the screen's size changes.
class RenderToTextureHelper
{
public:
    struct Params
    {
        int32_t widthDivisor = 1;
        int32_t heightDivisor = 1;
        Platform::GfxFormat m_Format = Platform::GfxFormat::A8R8G8B8;
        bool m_HasDepthStencil = false;
        Platform::GfxFormat m_DepthStencilFormat = Platform::GfxFormat::D24S8;
    };

    explicit RenderToTextureHelper(const Params& params);
    ~RenderToTextureHelper();
    RenderToTextureHelper(const RenderToTextureHelper&) = delete;
    RenderToTextureHelper& operator=(const RenderToTextureHelper&) = delete;

    const Params& GetParams() const { return m_Params; }

    // Makes the surface for a screen of that size on the device (asserted when the device cannot
    // make it); Destroy lets it go. Lost frees what a reset throws away and reset makes it again.
    void Create(Platform::GfxDevice& device, int screenWidth, int screenHeight);
    void Destroy();
    void OnResetDevice();
    void OnLostDevice();

    bool IsCreated() const { return m_pDevice != nullptr; }
    // The size the surface has (or will have once reset), 0 before Create.
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }

    // Draws and clears go into the surface until EndScene, which brings back the target and viewport
    // of before. False (nothing changed) while there is no surface.
    bool BeginScene();
    void EndScene();

    // The surface, null while there is none.
    const Platform::GfxRenderTarget* GetRenderTarget() const { return m_pRenderTarget; }
    // The picture drawn, for binding to effects: its device texture is null while there is no surface.
    const Texture& GetTexture() const { return m_Texture; }

private:
    class TargetTexture : public Texture
    {
    public:
        explicit TargetTexture(const RenderToTextureHelper& helper) : m_Helper(helper) {}
        const wchar_t* GetName() const override { return L"RenderToTextureHelper"; }
        Platform::GfxTexture* GetD3DTexture() const override;

    private:
        const RenderToTextureHelper& m_Helper;
    };

    void MakeSurface();

    Params m_Params;
    Platform::GfxDevice* m_pDevice = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    Platform::GfxRenderTarget* m_pRenderTarget = nullptr;
    bool m_IsInScene = false;
    TargetTexture m_Texture{*this};
};

} // namespace Yarv
