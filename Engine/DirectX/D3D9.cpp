#include "Engine/DirectX/D3D9.h"

#include "Engine/Debug/Report.h"
#include "Engine/Platform/GfxDevice.h"
#include "Engine/Platform/Os.h"

#include <algorithm>

namespace Yarv
{

D3D9::D3D9(Platform::WindowHandle window, D3D9RenderCallback* pRenderCallback)
    : m_Window(window), m_pRenderCallback(pRenderCallback)
{
}

D3D9::~D3D9()
{
    Shutdown();
}

void D3D9::ChangeDeviceSettings(const D3D9VideoSettings& settings)
{
    m_VideoSettings = settings;
    m_HasSettings = true;
    ApplyWindowSettings();
    if (m_pDevice == nullptr)
    {
        CreateDevice();
    }
    else
    {
        ResetDevice();
    }
}

void D3D9::ApplyWindowSettings()
{
    if (m_VideoSettings.isWindowed)
    {
        Platform::SetWindowFullScreen(m_Window, false, 0, 0);
        Platform::SetWindowClientSize(m_Window, m_VideoSettings.windowedWidth, m_VideoSettings.windowedHeight);
    }
    else
    {
        Platform::SetWindowFullScreen(m_Window, true, m_VideoSettings.fullScreenWidth,
                                      m_VideoSettings.fullScreenHeight);
    }
    Platform::ShowWindow(m_Window, true);
}

bool D3D9::CreateDevice()
{
    m_pDevice = Platform::GfxDevice::Create(m_Window, m_VideoSettings);
    if (m_pDevice == nullptr)
    {
        ++m_FailedCreationCount;
        return false;
    }
    m_FailedCreationCount = 0;
    m_IsDeviceLost = false;
    LOG(L"Created device: %S\n", m_pDevice->GetDescription());
    for (D3D9DeviceChangeCallback* pCallback : std::vector<D3D9DeviceChangeCallback*>(m_DeviceChangeCallbacks))
    {
        pCallback->OnCreateDevice();
        pCallback->OnResetDevice();
    }
    return true;
}

void D3D9::ResetDevice()
{
    if (m_pDevice == nullptr)
    {
        return;
    }
    const std::vector<D3D9DeviceChangeCallback*> callbacks(m_DeviceChangeCallbacks);
    if (!m_IsDeviceLost)
    {
        for (D3D9DeviceChangeCallback* pCallback : callbacks)
        {
            pCallback->OnLostDevice();
        }
    }
    m_IsDeviceLost = true;
    if (m_pDevice->Reset(m_VideoSettings))
    {
        m_IsDeviceLost = false;
        for (D3D9DeviceChangeCallback* pCallback : callbacks)
        {
            pCallback->OnResetDevice();
        }
    }
}

void D3D9::DestroyDevice()
{
    if (m_pDevice == nullptr)
    {
        return;
    }
    const std::vector<D3D9DeviceChangeCallback*> callbacks(m_DeviceChangeCallbacks);
    for (D3D9DeviceChangeCallback* pCallback : callbacks)
    {
        if (!m_IsDeviceLost)
        {
            pCallback->OnLostDevice();
        }
        pCallback->OnDestroyDevice();
    }
    delete m_pDevice;
    m_pDevice = nullptr;
}

void D3D9::Present()
{
    if (m_pDevice == nullptr)
    {
        Platform::Sleep(WAIT_MILLISECONDS);
        if (m_HasSettings && !HasDeviceCreationFailed())
        {
            CreateDevice();
        }
        return;
    }

    if (m_IsMinimized || m_IsInSizeMove || m_IsInMenuLoop || m_IsDeviceLost)
    {
        Platform::Sleep(WAIT_MILLISECONDS);
        if (m_IsDeviceLost || m_pDevice->GetState() == Platform::GfxDeviceState::NOT_RESET)
        {
            if (m_pDevice->GetState() != Platform::GfxDeviceState::LOST)
            {
                ResetDevice();
            }
        }
        return;
    }

    if (m_pDevice->GetState() != Platform::GfxDeviceState::OK)
    {
        // Lost since the last frame: release what the device held, then wait for a reset.
        for (D3D9DeviceChangeCallback* pCallback : std::vector<D3D9DeviceChangeCallback*>(m_DeviceChangeCallbacks))
        {
            pCallback->OnLostDevice();
        }
        m_IsDeviceLost = true;
        Platform::Sleep(WAIT_MILLISECONDS);
        return;
    }

    RenderFrame(false);
    if (!m_pDevice->Present())
    {
        for (D3D9DeviceChangeCallback* pCallback : std::vector<D3D9DeviceChangeCallback*>(m_DeviceChangeCallbacks))
        {
            pCallback->OnLostDevice();
        }
        m_IsDeviceLost = true;
    }
}

void D3D9::ForceRender()
{
    ASSERT(!internalState.isWithinForceRender);
    if (m_pDevice == nullptr || m_IsDeviceLost || m_IsMinimized)
    {
        return;
    }
    internalState.isWithinForceRender = true;
    RenderFrame(true);
    m_pDevice->Present();
    internalState.isWithinForceRender = false;
}

void D3D9::RenderFrame(bool isWithinForceRender)
{
    if (!m_pDevice->BeginFrame())
    {
        return;
    }
    if (m_pRenderCallback != nullptr)
    {
        m_pRenderCallback->OnRender(isWithinForceRender);
    }
    m_pDevice->EndFrame();
}

bool D3D9::HandleWindowMessage(uint32_t message, Platform::WindowParameter wParam)
{
    switch (message)
    {
        case Platform::WindowMessage::SIZE:
            m_IsMinimized = wParam == Platform::SizeKind::MINIMIZED;
            return false;
        case Platform::WindowMessage::ENTERSIZEMOVE:
            m_IsInSizeMove = true;
            return false;
        case Platform::WindowMessage::EXITSIZEMOVE:
            m_IsInSizeMove = false;
            return false;
        case Platform::WindowMessage::ENTERMENULOOP:
            m_IsInMenuLoop = true;
            return false;
        case Platform::WindowMessage::EXITMENULOOP:
            m_IsInMenuLoop = false;
            return false;
        case Platform::WindowMessage::SETCURSOR:
            // The game draws its own cursor.
            return m_pDevice != nullptr;
        default:
            return false;
    }
}

D3D9DisplaySettings D3D9::GetCurrentDisplaySettings() const
{
    D3D9DisplaySettings display;
    display.isWindowed = m_VideoSettings.isWindowed;
    if (m_VideoSettings.isWindowed)
    {
        Platform::GetWindowClientSize(m_Window, display.width, display.height);
    }
    else
    {
        display.width = m_VideoSettings.fullScreenWidth;
        display.height = m_VideoSettings.fullScreenHeight;
    }
    return display;
}

void D3D9::Shutdown()
{
    DestroyDevice();
}

void D3D9::AddDeviceChangeCallback(D3D9DeviceChangeCallback* pCallback)
{
    if (std::find(m_DeviceChangeCallbacks.begin(), m_DeviceChangeCallbacks.end(), pCallback) !=
        m_DeviceChangeCallbacks.end())
    {
        return;
    }
    m_DeviceChangeCallbacks.push_back(pCallback);
    if (m_pDevice != nullptr)
    {
        pCallback->OnCreateDevice();
        pCallback->OnResetDevice();
    }
}

void D3D9::RemoveDeviceChangeCallback(D3D9DeviceChangeCallback* pCallback)
{
    m_DeviceChangeCallbacks.erase(
        std::remove(m_DeviceChangeCallbacks.begin(), m_DeviceChangeCallbacks.end(), pCallback),
        m_DeviceChangeCallbacks.end());
}

} // namespace Yarv
