// The program's entry: wires the engine's core to the game, runs the message pump until the
// program quits, and tears everything down in the reverse order.

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/Os.h"
#include "Engine/Platform/Window.h"
#include "Engine/String/String.h"
#include "Kt/Core/Game.h"

#include <cstring>
#include <strings.h>

using namespace Yarv;

namespace
{

const wchar_t* const SINGLE_INSTANCE_NAME = L"Only One Application Instance Mutex Allowed *Calvorin Ostrel*";
const wchar_t* const APPLICATION_NAME = L"Calvorin";
const wchar_t* const VERSION_TEXT = L"Ostrel v1.01";

// Assertion and error boxes: a modal box on the game window with Skip, Skip All and Break.
// Escape and the close box mean Skip.
class CustomShowErrorBoxCallback : public ShowErrorBoxCallback
{
public:
    explicit CustomShowErrorBoxCallback(Platform::WindowHandle window) : m_Window(window) {}

    int ShowErrorBox(const wchar_t* title, const wchar_t* text) override
    {
        static const wchar_t* const BUTTONS[] = {L"Skip", L"Skip All", L"Break"};
        return Platform::ShowMessageBox(m_Window, title, text, BUTTONS, 3, RESULT_SKIP, RESULT_SKIP);
    }

private:
    Platform::WindowHandle m_Window;
};

// Every user of this system may run the game: there is no parental-control service to ask.
bool CheckGameAccess()
{
    return true;
}

// An argument starting with "-mce" (any case) asks for the media shell to be started again on exit;
// no such shell exists on this system, so nothing is ever started.
bool RelaunchMediaCenter(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        if (strncasecmp(argv[i], "-mce", 4) == 0)
        {
            return false;
        }
    }
    return false;
}

bool IsHeadlessRequested(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        if (strcmp(argv[i], "--headless") == 0)
        {
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    Platform::MarkMainThread();
    Platform::InstallTerminationHandler();

    if (Platform::AcquireSingleInstanceLock(SINGLE_INSTANCE_NAME))
    {
        g_Core.SetIsDuplicateInstance(true);
        LOG(L"*** duplicate .exe instance detected.\n");
    }

    Platform::InstallCrashHandler(L"Calvorin Dump", VERSION_TEXT);

    if (!Platform::SelectBackend(IsHeadlessRequested(argc, argv)))
    {
        LOG(L"No display could be opened: running headless.\n");
    }

    if (!CheckGameAccess())
    {
        LOG(L"Failed GameExplorer check. Aborting!\n");
        return 0;
    }

    Platform::WindowHandle window = Platform::CreateMainWindow(APPLICATION_NAME, 640, 480, Core::WindowProc);
    if (window == nullptr)
    {
        Report::ErrorBox(L"Failed to Create Window.\n");
        Platform::ShutdownBackend();
        return 0;
    }

    CustomShowErrorBoxCallback errorBoxCallback(window);
    Report::SetShowErrorBoxCallback(&errorBoxCallback);

    int exitCode = -1;
    g_Core.GetSocketSystem().Setup(window);

    const Core::SetupParameters parameters(true);
    g_Core.SetFunctor(&g_Game);

    if (g_Core.Setup(parameters, window))
    {
        if (Report::GetLogFileName() != nullptr)
        {
            Platform::SetWindowTitle(window,
                                     String::FormatStatic(L"%s - %s", APPLICATION_NAME, Report::GetLogFileName()));
        }
        exitCode = g_Core.RunMessagePump();
    }

    g_Core.Shutdown();
    g_Core.RemoveFunctor(&g_Game);
    g_Core.GetSocketSystem().Shutdown();
    FileSystem::ShutDown();
    Report::SetShowErrorBoxCallback(nullptr);
    RelaunchMediaCenter(argc, argv);
    Platform::ShutdownBackend();
    return exitCode;
}
