#include "Engine/DirectX/D3D9.h"
#include "Engine/File/Directories.h"
#include "Engine/Platform/Window.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Support/FakeClock.h"
#include "Tests/Support/ReportRecorder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{

namespace
{

// Records every notification as "<name> <what>" into one list shared by all listeners, so that
// the order across listeners shows.
class RecordingListener : public D3D9DeviceChangeCallback
{
public:
    RecordingListener(const std::wstring& name, std::vector<std::wstring>& calls) : m_Name(name), m_Calls(calls) {}

    void OnCreateDevice() override { m_Calls.push_back(m_Name + L" create"); }
    void OnDestroyDevice() override { m_Calls.push_back(m_Name + L" destroy"); }
    void OnResetDevice() override { m_Calls.push_back(m_Name + L" reset"); }
    void OnLostDevice() override { m_Calls.push_back(m_Name + L" lost"); }

private:
    std::wstring m_Name;
    std::vector<std::wstring>& m_Calls;
};

class CountingRenderer : public D3D9RenderCallback
{
public:
    void OnRender(bool isWithinForceRender) override
    {
        ++frameCount;
        lastWithinForceRender = isWithinForceRender;
    }
    int frameCount = 0;
    bool lastWithinForceRender = false;
};

class D3D9Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Platform::SelectBackend(true);
        m_Window = Platform::CreateMainWindow(L"Calvorin", 640, 480, nullptr);
        m_pD3D9 = new D3D9(m_Window, &m_Renderer);
        m_pD3D9->SetUnseenFramesDrawn(true);
        m_pD3D9->AddDeviceChangeCallback(&m_First);
        m_pD3D9->AddDeviceChangeCallback(&m_Second);
    }

    void TearDown() override
    {
        m_pD3D9->RemoveDeviceChangeCallback(&m_First);
        m_pD3D9->RemoveDeviceChangeCallback(&m_Second);
        delete m_pD3D9;
        Platform::DestroyWindow(m_Window);
        Platform::ShutdownBackend();
    }

    static D3D9DeviceRequest MakeWindowedRequest(int width, int height)
    {
        D3D9DeviceRequest request;
        request.windowedWidth = width;
        request.windowedHeight = height;
        return request;
    }

    // The calls since the last take.
    std::vector<std::wstring> TakeCalls()
    {
        std::vector<std::wstring> calls;
        calls.swap(m_Calls);
        return calls;
    }

    Testing::FakeClock m_Clock;
    Platform::WindowHandle m_Window = nullptr;
    CountingRenderer m_Renderer;
    std::vector<std::wstring> m_Calls;
    RecordingListener m_First{L"first", m_Calls};
    RecordingListener m_Second{L"second", m_Calls};
    D3D9* m_pD3D9 = nullptr;
};

// Every listener hears of each change in registration order: create then reset when the device is
// made, lost then reset when a mode change resets it, nothing while it is lost, lost then reset
// when it comes back, and lost then destroy when it goes.
TEST_F(D3D9Test, ListenersAreToldInTheirOrderThroughModeChangesAndALostDevice)
{
    m_pD3D9->ChangeDeviceSettings(MakeWindowedRequest(640, 480));
    ASSERT_NE(m_pD3D9->GetDevice(), nullptr);
    EXPECT_EQ(TakeCalls(),
              (std::vector<std::wstring>{L"first create", L"second create", L"first reset", L"second reset"}));
    EXPECT_EQ(m_pD3D9->GetBackBufferDesc().width, 640u);

    // Another size on the same adapter and device type: a reset, not a new device.
    Platform::GfxDevice* pDevice = m_pD3D9->GetDevice();
    m_pD3D9->ChangeDeviceSettings(MakeWindowedRequest(800, 600));
    EXPECT_EQ(m_pD3D9->GetDevice(), pDevice);
    EXPECT_EQ(TakeCalls(), (std::vector<std::wstring>{L"first lost", L"second lost", L"first reset", L"second reset"}));
    EXPECT_EQ(m_pD3D9->GetCurrentDisplaySettings().width, 800);

    // Full screen picks the nearest mode of the adapter (the null adapter has 1024 x 768 at 60).
    D3D9DeviceRequest fullScreen = MakeWindowedRequest(800, 600);
    fullScreen.isWindowed = false;
    fullScreen.fullScreenWidth = 1024;
    fullScreen.fullScreenHeight = 768;
    m_pD3D9->ChangeDeviceSettings(fullScreen);
    EXPECT_EQ(TakeCalls(), (std::vector<std::wstring>{L"first lost", L"second lost", L"first reset", L"second reset"}));
    EXPECT_FALSE(m_pD3D9->GetCurrentDisplaySettings().isWindowed);
    EXPECT_EQ(m_pD3D9->GetDeviceSettings().presentParameters.backBufferHeight, 768u);
    EXPECT_EQ(m_pD3D9->GetDeviceSettings().presentParameters.fullScreenRefreshRate, 60u);

    // Lost for good: the frame that finds it so draws nothing and tells no one.
    m_pD3D9->GetDevice()->SimulateLost(false);
    const int framesBefore = m_Renderer.frameCount;
    m_pD3D9->RenderFrame();
    m_pD3D9->RenderFrame();
    EXPECT_TRUE(m_pD3D9->IsDeviceLost());
    EXPECT_EQ(m_Renderer.frameCount, framesBefore);
    EXPECT_TRUE(TakeCalls().empty());

    // Resettable again: the next frame resets it (drawing nothing), the one after draws.
    m_pD3D9->GetDevice()->SimulateLost(true);
    m_pD3D9->RenderFrame();
    EXPECT_EQ(TakeCalls(), (std::vector<std::wstring>{L"first lost", L"second lost", L"first reset", L"second reset"}));
    EXPECT_FALSE(m_pD3D9->IsDeviceLost());
    EXPECT_EQ(m_Renderer.frameCount, framesBefore);
    m_pD3D9->RenderFrame();
    EXPECT_EQ(m_Renderer.frameCount, framesBefore + 1);

    m_pD3D9->Shutdown();
    EXPECT_EQ(TakeCalls(),
              (std::vector<std::wstring>{L"first lost", L"second lost", L"first destroy", L"second destroy"}));
}

TEST_F(D3D9Test, ARequestForTheAppliedSettingsChangesNothing)
{
    m_pD3D9->ChangeDeviceSettings(MakeWindowedRequest(640, 480));
    TakeCalls();
    const Platform::GfxDevice* pDevice = m_pD3D9->GetDevice();
    m_pD3D9->ChangeDeviceSettings(MakeWindowedRequest(640, 480));
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(m_pD3D9->GetDevice(), pDevice);
}

TEST_F(D3D9Test, AListenerAddedOrRemovedWhileADeviceExistsIsToldAtOnce)
{
    m_pD3D9->ChangeDeviceSettings(MakeWindowedRequest(640, 480));
    TakeCalls();
    std::vector<std::wstring> calls;
    RecordingListener late(L"late", calls);
    m_pD3D9->AddDeviceChangeCallback(&late);
    EXPECT_EQ(calls, (std::vector<std::wstring>{L"late create", L"late reset"}));
    m_pD3D9->RemoveDeviceChangeCallback(&late);
    EXPECT_EQ(calls, (std::vector<std::wstring>{L"late create", L"late reset", L"late lost", L"late destroy"}));
    EXPECT_TRUE(TakeCalls().empty());

    // The list holds 20: a 21st is a broken invariant and is not kept.
    std::vector<std::unique_ptr<RecordingListener>> listeners;
    for (int i = m_pD3D9->GetDeviceChangeCallbackCount(); i < D3D9::MAX_DEVICE_CHANGE_CALLBACKS; ++i)
    {
        listeners.push_back(std::make_unique<RecordingListener>(L"extra", calls));
        m_pD3D9->AddDeviceChangeCallback(listeners.back().get());
    }
    Testing::ExpectedReports reports;
    m_pD3D9->AddDeviceChangeCallback(&late);
    EXPECT_EQ(reports.GetCount(), 1);
    EXPECT_EQ(m_pD3D9->GetDeviceChangeCallbackCount(), D3D9::MAX_DEVICE_CHANGE_CALLBACKS);
    for (const auto& pListener : listeners)
    {
        m_pD3D9->RemoveDeviceChangeCallback(pListener.get());
    }
}

// No frame is drawn while the window is minimised, in a menu loop or being dragged; each such frame
// waits 50 ms. A drag changes the device only when it ends.
TEST_F(D3D9Test, NoFrameWhileMinimisedInAMenuOrBeingDragged)
{
    m_pD3D9->ChangeDeviceSettings(MakeWindowedRequest(640, 480));
    TakeCalls();
    const struct
    {
        uint32_t enter;
        Platform::WindowParameter enterParameter;
        uint32_t leave;
        Platform::WindowParameter leaveParameter;
    } cases[] = {
        {Platform::WindowMessage::SIZE, Platform::SizeKind::MINIMIZED, Platform::WindowMessage::SIZE,
         Platform::SizeKind::RESTORED},
        {Platform::WindowMessage::ENTERMENULOOP, 0, Platform::WindowMessage::EXITMENULOOP, 0},
        {Platform::WindowMessage::ENTERSIZEMOVE, 0, Platform::WindowMessage::EXITSIZEMOVE, 0},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.enter);
        m_pD3D9->HandleWindowMessage(test.enter, test.enterParameter);
        const int frames = m_Renderer.frameCount;
        const int slept = m_Clock.GetSleptMilliseconds();
        m_pD3D9->RenderFrame();
        EXPECT_EQ(m_Renderer.frameCount, frames);
        EXPECT_EQ(m_Clock.GetSleptMilliseconds() - slept, D3D9::WAIT_MILLISECONDS);
        m_pD3D9->HandleWindowMessage(test.leave, test.leaveParameter);
        m_pD3D9->RenderFrame();
        EXPECT_EQ(m_Renderer.frameCount, frames + 1);
    }

    // Dragged to another size: nothing changes during the drag, the device follows when it ends.
    m_pD3D9->HandleWindowMessage(Platform::WindowMessage::ENTERSIZEMOVE, 0);
    Platform::SetWindowClientSize(m_Window, 700, 500);
    m_pD3D9->HandleWindowMessage(Platform::WindowMessage::SIZE, Platform::SizeKind::RESTORED);
    EXPECT_TRUE(TakeCalls().empty());
    m_pD3D9->HandleWindowMessage(Platform::WindowMessage::EXITSIZEMOVE, 0);
    EXPECT_EQ(TakeCalls(), (std::vector<std::wstring>{L"first lost", L"second lost", L"first reset", L"second reset"}));
    EXPECT_EQ(m_pD3D9->GetBackBufferDesc().width, 700u);
    EXPECT_EQ(m_pD3D9->GetBackBufferDesc().height, 500u);
}

TEST_F(D3D9Test, ForceRenderDrawsOneFrameFlaggedAsForced)
{
    m_pD3D9->ChangeDeviceSettings(MakeWindowedRequest(640, 480));
    m_pD3D9->ForceRender();
    EXPECT_EQ(m_Renderer.frameCount, 1);
    EXPECT_TRUE(m_Renderer.lastWithinForceRender);
    EXPECT_FALSE(m_pD3D9->IsWithinForceRender());
    m_pD3D9->RenderFrame();
    EXPECT_FALSE(m_Renderer.lastWithinForceRender);
}

// Unnamed screenshots take the next free number, counting on from the last one of the run; a
// given name lands in the screenshot folder whatever folders it names.
TEST_F(D3D9Test, ScreenshotsAreNumberedAndStayInTheirFolder)
{
    Settings::Setup();
    m_pD3D9->ChangeDeviceSettings(MakeWindowedRequest(64, 32));
    const std::string folder = Testing::ToNarrow(Directories::GetDirectoryPath(Directories::SCREEN_SHOT));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    auto takeScreenshot = [&]()
    {
        m_pD3D9->RequestScreenShot();
        m_pD3D9->RenderFrame();
        return std::filesystem::path(Testing::ToNarrow(m_pD3D9->GetLastScreenShotPath())).filename().string();
    };
    // Probing runs on from the number reached so far in this run, so the numbers only grow.
    const std::string first = takeScreenshot();
    const int number = std::stoi(first.substr(11));
    EXPECT_EQ(first, "ScreenShot_" + std::to_string(number) + ".bmp");
    EXPECT_EQ(takeScreenshot(), "ScreenShot_" + std::to_string(number + 1) + ".bmp");
    std::ofstream(folder + "/ScreenShot_" + std::to_string(number + 2) + ".bmp") << "taken";
    EXPECT_EQ(takeScreenshot(), "ScreenShot_" + std::to_string(number + 3) + ".bmp");
    EXPECT_FALSE(m_pD3D9->IsScreenShotRequested());

    // A 24-bit bottom-up BMP of the back buffer's size.
    const std::string path = folder + "/ScreenShot_" + std::to_string(number + 3) + ".bmp";
    EXPECT_EQ(std::filesystem::file_size(path), 54u + 64u * 3u * 32u);

    m_pD3D9->RequestScreenShot(L"../../Escaped/Named");
    m_pD3D9->RenderFrame();
    EXPECT_TRUE(std::filesystem::exists(folder + "/Named.bmp"));
    Settings::Shutdown();
}

} // namespace

} // namespace Yarv
