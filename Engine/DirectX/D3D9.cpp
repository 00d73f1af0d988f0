/*
 * Owns the graphics device through its whole life and draws one frame per call. A request is
 * turned into settings by the enumeration, ChangeDevice resets the existing device or makes a new
 * one, and registered listeners are told so that they can free and rebuild their objects.
 * RenderFrame recovers a lost device, retries a failed creation, and otherwise draws, saves a
 * requested screenshot and presents. Window messages update the flags that make RenderFrame wait
 * and can lead to a resize of the back buffer. The count of changes in progress is shared by these
 * paths and keeps a change from being started or drawn over by the window messages it causes
 * itself.
 */
#include "Engine/DirectX/D3D9.h"

#include "Engine/Debug/Report.h"
#include "Engine/DirectX/DirectInput.h"
#include "Engine/DirectX/DirectXAssert.h"
#include "Engine/File/Directories.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/GfxAdapters.h"
#include "Engine/Platform/Os.h"
#include "Engine/Render/Texture/ImageFile.h"
#include "Engine/String/StringSystem.h"

#include <vector>

namespace Yarv
{

namespace
{

// A copy of the list, so that a listener may add or remove listeners while it is told.
std::vector<D3D9DeviceChangeCallback*>
CopyCallbacks(const FixedVector<D3D9DeviceChangeCallback*, D3D9::MAX_DEVICE_CHANGE_CALLBACKS>& callbacks)
{
    return std::vector<D3D9DeviceChangeCallback*>(callbacks.Begin(), callbacks.End());
}

} // namespace

// Enumerates the adapters but makes no device: GetDevice returns null until the first request
// succeeds. The window's client size is kept so that leaving full screen has a size to return to.
D3D9::D3D9(Platform::WindowHandle window, D3D9RenderCallback* pRenderCallback)
    : m_Window(window), m_pRenderCallback(pRenderCallback)
{
    m_Enum.Enumerate(Platform::GetGfxAdapters(), D3D9EnumLimits());
    Platform::GetWindowClientSize(m_Window, m_SavedWindowState.clientWidth, m_SavedWindowState.clientHeight);
    m_SavedWindowState.isSaved = true;
}

// Works after Shutdown too, because DestroyDevice returns at once when there is no device.
D3D9::~D3D9()
{
    DestroyDevice();
    m_Enum.Clear();
}

void D3D9::Shutdown()
{
    DestroyDevice();
}

// Reads the applied settings, not the window, so before the first request the size is 0 x 0 and
// windowed.
D3D9DisplaySettings D3D9::GetCurrentDisplaySettings() const
{
    D3D9DisplaySettings display;
    display.width = static_cast<int>(m_DeviceSettings.presentParameters.backBufferWidth);
    display.height = static_cast<int>(m_DeviceSettings.presentParameters.backBufferHeight);
    display.isWindowed = m_DeviceSettings.presentParameters.windowed;
    return display;
}

void D3D9::ChangeDeviceSettings(const D3D9DeviceRequest& request)
{
    m_PendingRequest = request;
    m_HasPendingRequest = true;
    ProcessPendingRequest();
}

void D3D9::ProcessPendingRequest()
{
    // Cleared before the work starts, so that a frame drawn from inside the device change does not
    // process the same request again.
    m_HasPendingRequest = false;
    D3D9DeviceSettings settings;
    // When no combination is found, the current device and its settings stay as they are.
    if (m_Enum.FindBestDeviceSettings(settings, Platform::GetGfxAdapters(), m_PendingRequest))
    {
        confineCursor = m_PendingRequest.confineCursorInFullScreen;
        ChangeDevice(settings, false);
    }
    g_DirectInput.MarkKeyboardForReacquisition();
}

// Writes the settings as they were asked for; ChangeDevice calls it before comparing, so a change
// that turns out to be none is logged too.
void D3D9::LogDeviceSettings(const D3D9DeviceSettings& settings) const
{
    const Platform::GfxPresentParameters& present = settings.presentParameters;
    // All ten flag names together take a little over 200 characters, so the text fits.
    wchar_t behavior[512];
    D3D9Enum::GetBehaviorFlagsText(settings.behaviorFlags, behavior, 512);
    LOG(L"D3D9 - ChangeDevice...\n");
    LOG(L"  DeviceType.......... %s\n", D3D9Enum::GetDeviceTypeName(settings.deviceType));
    LOG(L"  AdapterOrdinal.......%d\n", static_cast<int>(settings.adapterOrdinal));
    LOG(L"  AdapterFormat....... %s\n", D3D9Enum::GetFormatName(settings.adapterFormat));
    LOG(L"  BehaviorFlags....... %s\n", behavior);
    LOG(L"  BackBufferSize.....  %d x %d\n", static_cast<int>(present.backBufferWidth),
        static_cast<int>(present.backBufferHeight));
    LOG(L"  BackBufferFormat.... %s\n", D3D9Enum::GetFormatName(present.backBufferFormat));
    LOG(L"  DepthStencilFormat.. %s (%s)\n", D3D9Enum::GetFormatName(present.autoDepthStencilFormat),
        present.enableAutoDepthStencil ? L"Enabled" : L"Disabled");
    LOG(L"  MultiSampleType..... %s (Quality=%d)\n", D3D9Enum::GetMultiSampleTypeStringID(present.multiSampleType),
        static_cast<int>(present.multiSampleQuality));
    LOG(L"  IsWindowed.......... %d\n", present.windowed ? 1 : 0);
}

// Applies settings by the cheapest way that works: nothing when they are equal, a reset when the
// device can be kept, else a new device. With force set, both shortcuts are skipped and the device
// is made anew. It calls itself to go back to the old settings and to fit the back buffer to the
// window.
bool D3D9::ChangeDevice(const D3D9DeviceSettings& newSettings, bool force)
{
    LogDeviceSettings(newSettings);

    const D3D9DeviceSettings oldSettings = m_DeviceSettings;
    m_DeviceSettings = newSettings;
    // The enumeration does not fill in the window. It has to be set before the comparison below,
    // or equal settings would look different.
    m_DeviceSettings.presentParameters.deviceWindow = m_Window;
    if (m_DeviceSettings == oldSettings && !force)
    {
        return true;
    }

    // While this is above zero, CheckWindowSize ignores the size messages caused below and
    // RenderFrame draws nothing. It is a counter, not a flag, because ChangeDevice can nest.
    ++internalState.changingDeviceCount;
    const bool wasWindowed = oldSettings.presentParameters.windowed;
    const bool isWindowed = m_DeviceSettings.presentParameters.windowed;
    // The window leaves full screen before the device changes; its earlier client size comes back
    // further down, once the device exists.
    if (!wasWindowed && isWindowed)
    {
        Platform::SetWindowFullScreen(m_Window, false, 0, 0);
    }
    else if (wasWindowed && !isWindowed)
    {
        // Has to be read before the window is made full screen, since afterwards the windowed size
        // is gone.
        Platform::GetWindowClientSize(m_Window, m_SavedWindowState.clientWidth, m_SavedWindowState.clientHeight);
        m_SavedWindowState.isSaved = true;
        // Hidden during the switch; the end of a successful change shows it again.
        Platform::ShowWindow(m_Window, false);
    }
    // Also runs from one full-screen size to another, so the window follows the new resolution.
    if (!isWindowed)
    {
        Platform::SetWindowFullScreen(m_Window, true,
                                      static_cast<int>(m_DeviceSettings.presentParameters.backBufferWidth),
                                      static_cast<int>(m_DeviceSettings.presentParameters.backBufferHeight));
    }

    bool result = false;
    // Adapter, device type and behavior flags are fixed when a Direct3D 9 device is created, so a
    // reset can change just the presentation parameters. A different value in one of the three
    // needs a new device.
    if (!force && d3dDevice != nullptr && m_DeviceSettings.adapterOrdinal == oldSettings.adapterOrdinal &&
        m_DeviceSettings.deviceType == oldSettings.deviceType &&
        m_DeviceSettings.behaviorFlags == oldSettings.behaviorFlags)
    {
        result = ResetDevice();
        if (!result)
        {
            // Falls back to the settings that worked before. Force is needed, because after a
            // failed reset the device has to be destroyed and created again.
            result = ChangeDevice(oldSettings, true);
        }
    }
    else
    {
        DestroyDevice();
        result = CreateDevice();
    }

    if (result)
    {
        if (!wasWindowed && isWindowed && m_SavedWindowState.isSaved)
        {
            Platform::SetWindowClientSize(m_Window, m_SavedWindowState.clientWidth, m_SavedWindowState.clientHeight);
        }
        const Platform::GfxPresentParameters& present = m_DeviceSettings.presentParameters;
        if (isWindowed)
        {
            int clientWidth = 0;
            int clientHeight = 0;
            Platform::GetWindowClientSize(m_Window, clientWidth, clientHeight);
            // A window that differs from the back buffer is resized to it. For example, a 640 x
            // 480 request on an 800 x 600 window shrinks the client area to 640 x 480.
            if (static_cast<uint32_t>(clientWidth) != present.backBufferWidth ||
                static_cast<uint32_t>(clientHeight) != present.backBufferHeight)
            {
                Platform::SetWindowClientSize(m_Window, static_cast<int>(present.backBufferWidth),
                                              static_cast<int>(present.backBufferHeight));
                Platform::GetWindowClientSize(m_Window, clientWidth, clientHeight);
                if (static_cast<uint32_t>(clientWidth) != present.backBufferWidth ||
                    static_cast<uint32_t>(clientHeight) != present.backBufferHeight)
                {
                    // The window system gave another size (the screen is smaller): the back buffer
                    // takes the size the window got.
                    D3D9DeviceSettings fitted = m_DeviceSettings;
                    fitted.presentParameters.backBufferWidth = static_cast<uint32_t>(clientWidth);
                    fitted.presentParameters.backBufferHeight = static_cast<uint32_t>(clientHeight);
                    // If 1920 x 1200 was asked for and the window got 1920 x 1080, the nested call
                    // applies 1920 x 1080 by a reset. There the window and back buffer already
                    // agree, which ends the recursion.
                    result = ChangeDevice(fitted, false);
                }
            }
        }
        if (!Platform::IsWindowVisible(m_Window))
        {
            Platform::ShowWindow(m_Window, true);
        }
    }
    // The window system keeps the display awake while the game runs in either mode: nothing to ask
    // of it here.

    --internalState.changingDeviceCount;
    ASSERT_TEXT(internalState.changingDeviceCount >= 0, L"changingDeviceCount >= 0");
    return result;
}

// Makes the device from m_DeviceSettings and brings the listeners up in two rounds. The old device
// must have been destroyed first.
bool D3D9::CreateDevice()
{
    ASSERT_TEXT(d3dDevice == NULL, L"d3dDevice == NULL");
    d3dDevice = Platform::GfxDevice::Create(m_Window, m_DeviceSettings.presentParameters);
    if (d3dDevice == nullptr)
    {
        // RenderFrame retries while this count is between 1 and the limit; a success sets it back
        // to zero.
        ++m_FailedCreationCount;
        return false;
    }
    m_FailedCreationCount = 0;
    internalState.isDeviceLost = false;
    LOG(L"Created device: %S\n", d3dDevice->GetDescription());
    // Done before the listeners are told, so that they can read the new back buffer size while
    // building their objects.
    CacheBackBufferDesc();
    ApplyCursorConfinement();
    const std::vector<D3D9DeviceChangeCallback*> callbacks = CopyCallbacks(m_DeviceChangeCallbacks);
    ASSERT_TEXT(!internalState.areDeviceObjectsCreated, L"!internalState.areDeviceObjectsCreated");
    // Every listener finishes its create step before the first reset step, so reset work may rely
    // on objects that another listener made on create.
    for (D3D9DeviceChangeCallback* pCallback : callbacks)
    {
        pCallback->OnCreateDevice();
    }
    internalState.areDeviceObjectsCreated = true;
    ASSERT_TEXT(!internalState.areDeviceObjectsReset, L"!internalState.areDeviceObjectsReset");
    for (D3D9DeviceChangeCallback* pCallback : callbacks)
    {
        pCallback->OnResetDevice();
    }
    internalState.areDeviceObjectsReset = true;
    return true;
}

// Has the listeners free what a reset throws away, resets the device, then has them build it
// again. Needs an existing device.
bool D3D9::ResetDevice()
{
    const std::vector<D3D9DeviceChangeCallback*> callbacks = CopyCallbacks(m_DeviceChangeCallbacks);
    // Stays false after a failed or lost attempt, so repeated tries do not send OnLostDevice twice
    // in a row.
    if (internalState.areDeviceObjectsReset)
    {
        for (D3D9DeviceChangeCallback* pCallback : callbacks)
        {
            pCallback->OnLostDevice();
        }
        internalState.areDeviceObjectsReset = false;
    }
    if (!d3dDevice->Reset(m_DeviceSettings.presentParameters))
    {
        if (d3dDevice->GetState() == Platform::GfxDeviceState::LOST)
        {
            // Lost while resetting: no failure, the frame step resets it once it may.
            internalState.isDeviceLost = true;
            return true;
        }
        return false;
    }
    CacheBackBufferDesc();
    ApplyCursorConfinement();
    for (D3D9DeviceChangeCallback* pCallback : callbacks)
    {
        pCallback->OnResetDevice();
    }
    internalState.areDeviceObjectsReset = true;
    return true;
}

// Takes the listeners down in the opposite order of phases to CreateDevice: lost for all, then
// destroyed for all. The two flags leave out a phase that was not reached or was already undone,
// such as the lost phase after a failed reset.
void D3D9::DestroyDevice()
{
    if (d3dDevice == nullptr)
    {
        return;
    }
    const std::vector<D3D9DeviceChangeCallback*> callbacks = CopyCallbacks(m_DeviceChangeCallbacks);
    if (internalState.areDeviceObjectsReset)
    {
        for (D3D9DeviceChangeCallback* pCallback : callbacks)
        {
            pCallback->OnLostDevice();
        }
        internalState.areDeviceObjectsReset = false;
    }
    if (internalState.areDeviceObjectsCreated)
    {
        for (D3D9DeviceChangeCallback* pCallback : callbacks)
        {
            pCallback->OnDestroyDevice();
        }
        internalState.areDeviceObjectsCreated = false;
    }
    // Every resource must have gone back with its owner's notifications.
    const int releaseCount =
        d3dDevice->GetLiveTextureCount() + d3dDevice->GetLiveBufferCount() + d3dDevice->GetLiveEffectCount();
    ASSERT_TEXT(releaseCount == 0, L"releaseCount == 0");
    if (releaseCount == 0)
    {
        delete d3dDevice;
    }
    d3dDevice = nullptr;
    internalState.backBufferDesc = D3D9SurfaceDesc();
}

// Reads the parameters back from the device rather than from the request, so the description shows
// what the device reports.
void D3D9::CacheBackBufferDesc()
{
    const Platform::GfxPresentParameters& present = d3dDevice->GetPresentParameters();
    internalState.backBufferDesc.width = present.backBufferWidth;
    internalState.backBufferDesc.height = present.backBufferHeight;
    internalState.backBufferDesc.format = present.backBufferFormat;
}

// Called after each successful create or reset, as either can switch between windowed and full
// screen.
void D3D9::ApplyCursorConfinement()
{
    // The window system confines the cursor to a full-screen window by itself; this only records
    // what was asked for.
    m_IsCursorConfined = !m_DeviceSettings.presentParameters.windowed && confineCursor;
}

// Passes a row of gates before drawing: pending request, missing device, paused window, lost
// device, unseen frame. A gate that stops the frame returns early, and the next call starts again
// from the top.
void D3D9::RenderFrame()
{
    if (m_HasPendingRequest)
    {
        ProcessPendingRequest();
    }

    if (d3dDevice == nullptr)
    {
        // Keeps a program without a device from spinning. After a first failed creation, the 19
        // further tries are at least 50 ms apart, so giving up takes about a second or more.
        Platform::Sleep(WAIT_MILLISECONDS);
        // Before the first request the failure count is zero and nothing is lost, so no device is
        // made from the default settings.
        if (internalState.isDeviceLost || (m_FailedCreationCount > 0 && !HasDeviceCreationFailed()))
        {
            ChangeDevice(m_DeviceSettings, true);
        }
        if (d3dDevice == nullptr)
        {
            return;
        }
    }

    if (internalState.isMinimized || internalState.isSizingOrMoving || internalState.isInMenuLoop ||
        internalState.changingDeviceCount > 0)
    {
        // With nothing to draw, the loop is held to at most about 20 passes a second.
        Platform::Sleep(WAIT_MILLISECONDS);
        return;
    }

    if (internalState.isDeviceLost)
    {
        // A device that is still lost cannot be reset yet; the next frame asks again.
        if (d3dDevice->GetState() == Platform::GfxDeviceState::LOST)
        {
            return;
        }
        // ResetDevice also returns true when the device was lost again during the reset, so the
        // state has to be checked before the flag is cleared. Drawing resumes with the next call.
        if (ResetDevice() && d3dDevice->GetState() == Platform::GfxDeviceState::OK)
        {
            internalState.isDeviceLost = false;
        }
        return;
    }

    if (!d3dDevice->IsShown() && !m_AreUnseenFramesDrawn)
    {
        // Nobody sees the frame: nothing of it is drawn, and no screenshot can be taken of it.
        screenshot.isRequested = false;
        return;
    }

    if (d3dDevice->BeginFrame())
    {
        if (m_pRenderCallback != nullptr)
        {
            m_pRenderCallback->OnRender(internalState.isWithinForceRender);
        }
        d3dDevice->EndFrame();
    }

    // Saved before Present, because the discard swap effect leaves the back buffer's contents
    // undefined afterwards.
    if (screenshot.isRequested)
    {
        SaveScreenShot();
        // Placeholder: with the developer switch "TakeScreenshotsWithAllSkyboxes" on, the request
        // stays for one screenshot per skybox and one without, once the debug menu and the skybox
        // exist.
        screenshot.isRequested = false;
    }

    if (!d3dDevice->Present())
    {
        // Starts the recovery above on the next frame.
        internalState.isDeviceLost = true;
    }
}

// Must not be called from inside itself. The flag reaches the render callback, which can tell this
// frame from a regular one; the gates of RenderFrame still apply.
void D3D9::ForceRender()
{
    ASSERT_TEXT(!internalState.isWithinForceRender, L"!internalState.isWithinForceRender");
    internalState.isWithinForceRender = true;
    RenderFrame();
    internalState.isWithinForceRender = false;
}

void D3D9::RequestScreenShot()
{
    screenshot.isRequested = true;
    screenshot.hasFileName = false;
}

// A null name means the same as the version without a name. A newer request replaces one that is
// still waiting.
void D3D9::RequestScreenShot(const wchar_t* fileName)
{
    screenshot.isRequested = true;
    screenshot.hasFileName = fileName != nullptr;
    screenshot.fileName = fileName != nullptr ? fileName : L"";
}

// Copies the back buffer into a bitmap file and announces its path. On a failure it returns early
// and the last screenshot path keeps its old value; the caller drops the request either way.
void D3D9::SaveScreenShot()
{
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
    if (!d3dDevice->ReadBackBuffer(pixels, width, height))
    {
        LOG(L"Failed to GetBackBuffer for a ScreenShot.\n");
        return;
    }
    const FilePath folder = Directories::GetDirectoryPath(Directories::SCREEN_SHOT);
    if (folder.GetLength() == 0)
    {
        return;
    }
    FilePath path;
    if (screenshot.hasFileName)
    {
        // Only the name counts: a screenshot never lands outside its folder.
        FilePath title;
        FileSystem::GetFileTitle(title.GetStringBuffer(), screenshot.fileName);
        FileSystem::MakeFullFileName(path.GetStringBuffer(), folder, title, L".bmp");
    }
    else
    {
        // Probes numbers until a name is free. With ScreenShot_0 and ScreenShot_1 on disk, a fresh
        // run writes ScreenShot_2, and the next unnamed request starts at 3.
        for (;;)
        {
            FixedString<64> name;
            String::Format(name.GetStringBuffer(), L"ScreenShot_%d", m_ScreenShotNumber);
            ++m_ScreenShotNumber;
            FileSystem::MakeFullFileName(path.GetStringBuffer(), folder, name, L".bmp");
            if (!FileSystem::DoesFileExist(path))
            {
                break;
            }
        }
    }
    if (!DX_VERIFY(ImageFile::WriteBmp(path, pixels.data(), width, height), L"D3DXSaveSurfaceToFileW"))
    {
        return;
    }
    m_LastScreenShotPath = path.GetText();
    // The translated text is used as a format string that receives the path. Before the string
    // system has started, the notice is the bare path.
    const wchar_t* const notice = String::FormatStatic(
        g_StringSystem.IsStartedUp() ? g_StringSystem.GetString(L"IDSScreenShotSaved") : L"%s", path.GetText());
    if (g_Core.GetFunctor() != nullptr)
    {
        g_Core.GetFunctor()->PostNotice(notice);
    }
    else
    {
        LOG(L"%s\n", notice);
    }
}

// Keeps the window flags current. Messages are passed on for default handling by returning false,
// except for a managed cursor.
bool D3D9::HandleWindowMessage(uint32_t message, Platform::WindowParameter wParam)
{
    switch (message)
    {
        case Platform::WindowMessage::SIZE:
        {
            const bool wasMinimized = internalState.isMinimized;
            internalState.isMinimized = wParam == Platform::SizeKind::MINIMIZED;
            if (!internalState.isMinimized)
            {
                // Covers size changes without dragging, such as maximizing or restoring. During a
                // drag the check returns at once.
                CheckWindowSize();
            }
            if (wasMinimized != internalState.isMinimized)
            {
                LOG(L"D3D9 - IsWindowMinimized : (%d)\n", internalState.isMinimized ? 1 : 0);
            }
            return false;
        }
        case Platform::WindowMessage::ACTIVATEAPP:
            internalState.isActive = wParam != 0;
            LOG(L"D3D9 - IsWindowActive : (%d)\n", internalState.isActive ? 1 : 0);
            return false;
        case Platform::WindowMessage::SETCURSOR:
            if (isCursorManaged)
            {
                // The game draws its own cursor; the system's is hidden unless asked for.
                if (d3dDevice != nullptr)
                {
                    d3dDevice->ShowCursor(showCursor);
                }
                return true;
            }
            return false;
        case Platform::WindowMessage::ENTERMENULOOP:
            internalState.isInMenuLoop = true;
            return false;
        case Platform::WindowMessage::EXITMENULOOP:
            internalState.isInMenuLoop = false;
            return false;
        case Platform::WindowMessage::ENTERSIZEMOVE:
            internalState.isSizingOrMoving = true;
            return false;
        case Platform::WindowMessage::EXITSIZEMOVE:
            internalState.isSizingOrMoving = false;
            // The flag has to be cleared first, or the check would return without doing anything.
            // A whole drag thus costs one device reset instead of one per step.
            CheckWindowSize();
            return false;
        default:
            return false;
    }
}

// Makes the back buffer follow the client area of a window. It does nothing in full screen,
// without a usable device, or during a change or drag.
void D3D9::CheckWindowSize()
{
    if (d3dDevice == nullptr || internalState.isDeviceLost || internalState.changingDeviceCount != 0 ||
        internalState.isSizingOrMoving || !m_DeviceSettings.presentParameters.windowed)
    {
        return;
    }
    int clientWidth = 0;
    int clientHeight = 0;
    Platform::GetWindowClientSize(m_Window, clientWidth, clientHeight);
    // An empty client area has no valid back buffer size.
    if (clientWidth <= 0 || clientHeight <= 0)
    {
        return;
    }
    const Platform::GfxPresentParameters& present = m_DeviceSettings.presentParameters;
    if (static_cast<uint32_t>(clientWidth) != present.backBufferWidth ||
        static_cast<uint32_t>(clientHeight) != present.backBufferHeight)
    {
        // Just the size differs from the applied settings, so ChangeDevice can keep the device: a
        // window dragged from 800 x 600 to 1000 x 700 leads to a reset.
        D3D9DeviceSettings settings = m_DeviceSettings;
        settings.presentParameters.backBufferWidth = static_cast<uint32_t>(clientWidth);
        settings.presentParameters.backBufferHeight = static_cast<uint32_t>(clientHeight);
        ChangeDevice(settings, false);
    }
}

// The wish is stored even without a device; the next cursor message hands it to the device that
// exists by then.
void D3D9::ShowCursor(bool isShown)
{
    showCursor = isShown;
    if (d3dDevice != nullptr)
    {
        d3dDevice->ShowCursor(showCursor);
    }
}

// A listener that registers late is brought up to date at once with both calls, so it need not
// care whether the device came first. When the list is full the listener is not added and gets no
// calls.
void D3D9::AddDeviceChangeCallback(D3D9DeviceChangeCallback* pCallback)
{
    ASSERT(m_DeviceChangeCallbacks.Size() < MAX_DEVICE_CHANGE_CALLBACKS);
    if (m_DeviceChangeCallbacks.Size() >= MAX_DEVICE_CHANGE_CALLBACKS)
    {
        return;
    }
    m_DeviceChangeCallbacks.PushBack(pCallback);
    if (d3dDevice != nullptr)
    {
        pCallback->OnCreateDevice();
        pCallback->OnResetDevice();
    }
}

// The counterpart of adding: with a device present the listener frees its objects here, so it must
// still be alive. An unknown listener is ignored, which makes a second removal harmless.
void D3D9::RemoveDeviceChangeCallback(D3D9DeviceChangeCallback* pCallback)
{
    if (!m_DeviceChangeCallbacks.Contains(pCallback))
    {
        return;
    }
    m_DeviceChangeCallbacks.Remove(pCallback);
    if (d3dDevice != nullptr)
    {
        pCallback->OnLostDevice();
        pCallback->OnDestroyDevice();
    }
}

} // namespace Yarv
