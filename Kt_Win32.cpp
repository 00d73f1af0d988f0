// The program's entry: wires the engine's core to the game, runs the message pump until the
// program quits, and tears everything down in the reverse order.

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/Os.h"
#include "Engine/Platform/Window.h"
#include "Engine/String/String.h"
#include "Kt/Core/Game.h"

#include <cstdio>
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

// What the command line asks for. Options the program does not know end it before anything starts.
struct CommandLine
{
    bool isHeadlessRequested = false;
    bool isWindowRequired = false;
    bool isHelpRequested = false;
    const char* pUnknownOption = nullptr;
};

CommandLine ParseCommandLine(int argc, char** argv)
{
    CommandLine commandLine;
    for (int i = 1; i < argc; ++i)
    {
        if (strcmp(argv[i], "--headless") == 0)
        {
            commandLine.isHeadlessRequested = true;
        }
        else if (strcmp(argv[i], "--window") == 0)
        {
            commandLine.isWindowRequired = true;
        }
        else if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0)
        {
            commandLine.isHelpRequested = true;
        }
        else if (strncasecmp(argv[i], "-mce", 4) != 0 && commandLine.pUnknownOption == nullptr)
        {
            commandLine.pUnknownOption = argv[i];
        }
    }
    return commandLine;
}

const char* const USAGE_TEXT =
    "Usage: Calvorin [--headless | --window] [--help]\n"
    "\n"
    "  --headless  run without a window, graphics or sound device (for servers and tests)\n"
    "  --window    open a window or fail: never fall back to running headless\n"
    "  --help      print this text and exit\n"
    "\n"
    "Without an option the game opens a window where a display exists (DISPLAY or\n"
    "WAYLAND_DISPLAY is set) and runs headless elsewhere, or where no window can be opened.\n"
    "SIGINT, SIGTERM and SIGHUP close the game as closing its window does.\n";

// The exit code of a command line the program cannot run with.
constexpr int EXIT_CODE_USAGE = 2;

const wchar_t* const HEADLESS_FALLBACK_LINE = L"No display could be opened: running headless.\n";

} // namespace

int main(int argc, char** argv)
{
    const CommandLine commandLine = ParseCommandLine(argc, argv);
    if (commandLine.isHelpRequested)
    {
        fputs(USAGE_TEXT, stdout);
        return 0;
    }
    if (commandLine.pUnknownOption != nullptr || (commandLine.isHeadlessRequested && commandLine.isWindowRequired))
    {
        if (commandLine.pUnknownOption != nullptr)
        {
            fprintf(stderr, "Calvorin: unknown option '%s'\n", commandLine.pUnknownOption);
        }
        else
        {
            fputs("Calvorin: --headless and --window exclude each other\n", stderr);
        }
        fputs("Try 'Calvorin --help'.\n", stderr);
        return EXIT_CODE_USAGE;
    }

    // The simulation's floating-point mode, whatever start-up code or a library left behind.
    Platform::SetDeterministicFloatingPointControl();
    Platform::MarkMainThread();
    Platform::InstallTerminationHandler();

    if (Platform::AcquireSingleInstanceLock(SINGLE_INSTANCE_NAME))
    {
        g_Core.SetIsDuplicateInstance(true);
        LOG(L"*** duplicate .exe instance detected.\n");
    }

    Platform::InstallCrashHandler(L"Calvorin Dump", VERSION_TEXT);

    const bool isDisplayOpen = Platform::SelectBackend(commandLine.isHeadlessRequested);
    if (commandLine.isWindowRequired && (!isDisplayOpen || Platform::GetBackend() != Platform::Backend::SDL))
    {
        Report::ErrorBox(L"No window can be opened: no display could be reached (DISPLAY or WAYLAND_DISPLAY).\n");
        Platform::ShutdownBackend();
        return Core::EXIT_CODE_START_FAILED;
    }
    if (!isDisplayOpen)
    {
        LOG(HEADLESS_FALLBACK_LINE);
    }

    if (!CheckGameAccess())
    {
        LOG(L"Failed GameExplorer check. Aborting!\n");
        Platform::ShutdownBackend();
        return Core::EXIT_CODE_START_FAILED;
    }

    Platform::WindowHandle window = Platform::CreateMainWindow(APPLICATION_NAME, 640, 480, Core::WindowProc);
    if (window == nullptr && Platform::GetBackend() == Platform::Backend::SDL && !commandLine.isWindowRequired)
    {
        // A display that takes no window of ours is no display for the game.
        Platform::SelectBackend(true);
        LOG(HEADLESS_FALLBACK_LINE);
        window = Platform::CreateMainWindow(APPLICATION_NAME, 640, 480, Core::WindowProc);
    }
    if (window == nullptr)
    {
        Report::ErrorBox(L"Failed to Create Window.\n");
        Platform::ShutdownBackend();
        return Core::EXIT_CODE_START_FAILED;
    }

    CustomShowErrorBoxCallback errorBoxCallback(window);
    Report::SetShowErrorBoxCallback(&errorBoxCallback);

    int exitCode = Core::EXIT_CODE_START_FAILED;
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
