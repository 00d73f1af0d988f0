// The window toolkit in the running game, in a real window on the SDL backend: a test screen with
// every standard control (screen buttons normal, focused, disabled and under the cursor, check boxes
// on and off, a text entry, a text list with a selected line and its scroll bar, a horizontal and a
// vertical scroll bar) is added above the game's windows.
//
//   WidgetScenario <still.png> <pressed.png> <dragging.png> <typing.png> <after.png> [--update]
//
// First the still screen is compared with the first picture. Then a scripted hand (the pointer moved
// by the window system, the buttons pressed through the scripted input source, the keys delivered as
// the window system delivers them) clicks a button, drags the vertical scroll bar's thumb, clicks
// into the text entry, types, pastes from the clipboard, and presses Tab; the controls' states must
// follow. The frames drawn while the button is held, while the thumb is dragged and once the entry
// holds the typed text are compared with the second, third and fourth pictures, and the screen
// afterwards with the fifth. With "--update" the
// pictures are written instead. Time is a clock of our own that moves a step per frame and while the loop waits. Run
// under Xvfb with Mesa's software renderer; exit 0 when every step happened.
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Platform/Input.h"
#include "Engine/Platform/Os.h"
#include "Engine/Platform/Window.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/FocusWindow.h"
#include "Engine/Window/ScrollBar.h"
#include "Engine/Window/TextEntry.h"
#include "Engine/Window/TextList.h"
#include "Kt/Core/Cursor.h"
#include "Kt/Core/Game.h"
#include "Kt/FrontEnd/FrontEnd.h"
#include "Kt/Window/ScreenButton.h"
#include "Kt/Window/ScreenCheckBox.h"
#include "Tests/Support/FakeClock.h"
#include "Tests/Tools/CoreWindowRun.h"
#include "Tests/Tools/ReferencePicture.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace Yarv;

namespace
{

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
constexpr double FRAME_SECONDS = 0.0101;
// Frames the window system may take to report a moved pointer.
constexpr int POINTER_FRAMES = 30;
// Frames drawn before the still picture (the first ones may still be settling in).
constexpr int SETTLE_FRAMES = 10;

class LabelButton : public ScreenButton
{
public:
    LabelButton(const wchar_t* name, const wchar_t* text, const ScreenButtonInternals& look,
                ScreenButtonCallback* pCallback)
        : ScreenButton(name, pCallback), m_Text(text)
    {
        SetSharedInternals(&look);
    }
    const wchar_t* GetText() const override { return m_Text; }
    const Brush* GetIcon() const override { return nullptr; }

private:
    const wchar_t* m_Text;
};

class Disabled : public IsWindowEnabledCallback
{
public:
    bool IsWindowEnabled(const Window*) const override { return false; }
};

class Toggles : public ScreenCheckBoxCallback
{
public:
    bool GetIsChecked(const ScreenCheckBox& checkBox) const override { return &checkBox == pChecked; }
    void Toggle(ScreenCheckBox&) override {}
    const ScreenCheckBox* pChecked = nullptr;
};

// The test screen: a focus parent over the whole window, with its controls.
class TestScreen : public Window, public ScreenButtonCallback
{
public:
    TestScreen()
        : Window(L"TestScreen"), m_First(L"First", L"Launch", m_ButtonLook, this),
          m_Second(L"Second", L"Options", m_ButtonLook, this), m_Third(L"Third", L"Quit", m_ButtonLook, this),
          m_On(L"On", m_CheckBoxLook, &m_Toggles), m_Off(L"Off", m_CheckBoxLook, &m_Toggles), m_Entry(L"Entry"),
          m_List(L"List", true, true, FontID::ListItem), m_Horizontal(L"Horizontal", ScrollBar::HORIZONTAL),
          m_Vertical(L"Vertical", ScrollBar::VERTICAL)
    {
        m_ButtonLook.fontId = FontID::ButtonLabel;
        m_ButtonLook.underlay.SetName(L"Common_ButtonUnderlay");
        m_CheckBoxLook.boxWidth = 18;
        m_CheckBoxLook.textLeftOffset = 24;
        m_CheckBoxLook.boxBackdrop.SetName(L"Common_CheckBoxBackdrop");
        m_CheckBoxLook.boxOverlayWhenOn.SetName(L"Common_CheckBoxMark");
        m_Toggles.pChecked = &m_On;
        m_Focus.SetFocusParent(this);
        SetConsumesCursorInput(false);
    }

    ~TestScreen() override
    {
        RemoveAllChildren();
        if (HasParent())
        {
            GetParent()->RemoveChild(this);
        }
    }

    void Build()
    {
        SetRect(Rectangle(0, 0, WIDTH, HEIGHT));
        m_Second.SetIsWindowEnabledCallback(&m_Disabled);
        Place(m_First, Rectangle(20, 20, 180, 48));
        Place(m_Second, Rectangle(20, 60, 180, 88));
        Place(m_Third, Rectangle(20, 100, 180, 128));
        m_On.SetArea(Rectangle(220, 20, 400, 38));
        m_Off.SetArea(Rectangle(220, 50, 400, 68));
        AddChild(&m_On);
        AddChild(&m_Off);
        m_Entry.SetText(L"Calvorin");
        Place(m_Entry, Rectangle(220, 100, 500, 126));
        for (int i = 0; i < 16; ++i)
        {
            const std::wstring text = L"Saved game " + std::to_wstring(i + 1);
            m_List.AddItem(TextListItem(text.c_str(), false));
        }
        Place(m_List, Rectangle(20, 150, 300, 330));
        m_List.SetSelectedItem(2);
        m_Horizontal.SetRange(0, 100);
        m_Horizontal.SetThumbRange(10);
        m_Horizontal.SetPosition(30);
        Place(m_Horizontal, Rectangle(320, 200, 600, 216));
        m_Vertical.SetRange(0, 100);
        m_Vertical.SetThumbRange(20);
        Place(m_Vertical, Rectangle(610, 20, 626, 300));
    }

    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum) override
    {
        m_LastPressed = button.GetName();
        ++m_PressCount;
    }

    ScreenButton& GetFirst() { return m_First; }
    ScreenButton& GetThird() { return m_Third; }
    TextEntry& GetEntry() { return m_Entry; }
    ScrollBar& GetVertical() { return m_Vertical; }
    FocusWindow& GetFocus() { return m_Focus; }
    int GetPressCount() const { return m_PressCount; }
    const std::wstring& GetLastPressed() const { return m_LastPressed; }

private:
    void Place(Window& window, const Rectangle& area)
    {
        AddChild(&window);
        window.SetRect(area);
        if (ScreenButton* pButton = dynamic_cast<ScreenButton*>(&window))
        {
            pButton->SetButtonRect(area);
        }
    }

    FocusWindow m_Focus;
    ScreenButtonInternals m_ButtonLook{false};
    ScreenCheckBoxDef m_CheckBoxLook;
    Disabled m_Disabled;
    Toggles m_Toggles;
    LabelButton m_First;
    LabelButton m_Second;
    LabelButton m_Third;
    ScreenCheckBox m_On;
    ScreenCheckBox m_Off;
    TextEntry m_Entry;
    TextList m_List;
    ScrollBar m_Horizontal;
    ScrollBar m_Vertical;
    int m_PressCount = 0;
    std::wstring m_LastPressed;
};

class WidgetScenario : public Core::Functor
{
public:
    // The pictures in the order the hand reaches them: still, pressed, dragging, typing, after.
    WidgetScenario(Testing::FakeClock& clock, char** picturePaths, bool isUpdate)
        : m_Clock(clock), m_StillPath(picturePaths[0]), m_PressedPath(picturePaths[1]), m_DraggingPath(picturePaths[2]),
          m_TypingPath(picturePaths[3]), m_AfterPath(picturePaths[4]), m_IsUpdate(isUpdate)
    {
    }

    bool Setup() override
    {
        // No galaxy behind the front end in this run: the front-end scenario is the one that shows it.
        Settings::SetBool(SettingIndex::Kt_CREATE_GALAXY_FOR_FRONTEND, false);
        if (!g_Game.Setup())
        {
            return false;
        }
        // The test screen alone, without the main menu under it.
        g_Game.GetFrontEnd().Hide();
        m_pScreen = new TestScreen();
        g_MainWindow.AddTopLevelWindow(m_pScreen);
        m_pScreen->Build();
        return true;
    }

    void Shutdown() override
    {
        delete m_pScreen;
        m_pScreen = nullptr;
        g_Game.Shutdown();
    }

    void Update(float dt) override { g_Game.Update(dt); }

    void Render(bool isWithinForceRender) override
    {
        g_Game.Render(isWithinForceRender);
        if (!isWithinForceRender && !m_IsDone)
        {
            Play();
        }
        m_Clock.Advance(FRAME_SECONDS);
    }

    void OnKeyboardEvent(const KeyboardEventInfo& eventInfo) override { g_Game.OnKeyboardEvent(eventInfo); }
    void OnCursorMoved(int x, int y) override { g_Game.OnCursorMoved(x, y); }
    const wchar_t* GetRequiredDataFile() const override { return g_Game.GetRequiredDataFile(); }

    bool IsPassed() const { return m_IsPassed; }

private:
    enum class Step
    {
        Settle,
        Still,
        AimAtButton,
        PressButton,
        ReleaseButton,
        CheckButton,
        AimAtThumb,
        PressThumb,
        DragThumb,
        ReleaseThumb,
        CheckThumb,
        AimAtEntry,
        PressEntry,
        ReleaseEntry,
        Paste,
        Type,
        CheckTyping,
        Tab,
        CheckTab,
        After,
    };

    void Finish(bool isPassed, const char* text)
    {
        printf("%s: %s\n", isPassed ? "PASS" : "FAIL", text);
        fflush(stdout);
        m_IsPassed = isPassed;
        m_IsDone = true;
        Platform::PostMessage(g_Core.GetWindowHandle(), Platform::WindowMessage::CLOSE, 0, 0);
    }

    void MovePointer(int x, int y)
    {
        int originX = 0;
        int originY = 0;
        Platform::ScreenToClient(g_Core.GetWindowHandle(), originX, originY);
        Platform::SetCursorScreenPosition(x - originX, y - originY);
        m_AimX = x;
        m_AimY = y;
        m_Frames = 0;
    }

    // True once the pointer is where it was sent; a failure after too many frames.
    bool WaitForPointer()
    {
        if (g_Cursor.GetX() == m_AimX && g_Cursor.GetY() == m_AimY)
        {
            return true;
        }
        if (m_Frames > POINTER_FRAMES)
        {
            Finish(false, "the pointer did not arrive");
        }
        return false;
    }

    // Compares the frame just drawn with a picture (or writes it); false after a failure.
    bool ComparePicture(const std::string& path)
    {
        if (const char* pFault = ReferencePicture::CheckFrame(path, m_IsUpdate))
        {
            Finish(false, pFault);
            return false;
        }
        return true;
    }

    static void DeliverCharacter(wchar_t character)
    {
        Platform::Message message;
        message.window = g_Core.GetWindowHandle();
        message.message = Platform::WindowMessage::CHAR;
        message.wParam = static_cast<Platform::WindowParameter>(character);
        message.lParam = 1;
        Platform::InjectMessage(message);
    }

    void Play()
    {
        ++m_Frames;
        const Rectangle thumb = m_pScreen->GetVertical().GetThumbArea();
        switch (m_Step)
        {
            case Step::Settle:
                if (!m_HasAimed)
                {
                    // Over the third button: its cursor-over look is part of the still picture.
                    MovePointer(100, 114);
                    m_HasAimed = true;
                }
                if (m_Frames >= SETTLE_FRAMES && WaitForPointer())
                {
                    m_Step = Step::Still;
                }
                return;
            case Step::Still:
                if (ComparePicture(m_StillPath))
                {
                    MovePointer(100, 34);
                    m_Step = Step::AimAtButton;
                }
                return;
            case Step::AimAtButton:
                if (WaitForPointer())
                {
                    Platform::Input::Script::PressMouseButton(0);
                    m_Step = Step::PressButton;
                }
                return;
            case Step::PressButton:
                // Drawn with the button held over the first button: its pressed look.
                if (!ComparePicture(m_PressedPath))
                {
                    return;
                }
                Platform::Input::Script::ReleaseMouseButton(0);
                m_Step = Step::ReleaseButton;
                return;
            case Step::ReleaseButton:
                m_Step = Step::CheckButton;
                return;
            case Step::CheckButton:
                if (m_pScreen->GetPressCount() != 1 || m_pScreen->GetLastPressed() != L"First")
                {
                    Finish(false, "a click on the first button did not press it once");
                    return;
                }
                printf("a click pressed the button\n");
                MovePointer((thumb.m_Left + thumb.m_Right) / 2, thumb.m_Top + 4);
                m_Step = Step::AimAtThumb;
                return;
            case Step::AimAtThumb:
                if (WaitForPointer())
                {
                    Platform::Input::Script::PressMouseButton(0);
                    m_Step = Step::PressThumb;
                }
                return;
            case Step::PressThumb:
                if (!m_pScreen->GetVertical().IsDragging())
                {
                    Finish(false, "a press on the thumb did not start a drag");
                    return;
                }
                MovePointer(m_AimX, m_AimY + 60);
                m_Step = Step::DragThumb;
                return;
            case Step::DragThumb:
                // Drawn with the thumb held where the pointer took it: its dragging look.
                if (WaitForPointer() && ComparePicture(m_DraggingPath))
                {
                    m_Step = Step::ReleaseThumb;
                }
                return;
            case Step::ReleaseThumb:
                Platform::Input::Script::ReleaseMouseButton(0);
                m_Step = Step::CheckThumb;
                return;
            case Step::CheckThumb:
            {
                // 60 pixels of the bar's travel (its track less the thumb) in positions 0 to 80.
                const int position = m_pScreen->GetVertical().GetPosition();
                if (m_pScreen->GetVertical().IsDragging() || position < 15 || position > 30)
                {
                    printf("position %d\n", position);
                    Finish(false, "dragging the thumb did not move the bar as far as the pointer");
                    return;
                }
                printf("a drag moved the scroll bar to %d\n", position);
                MovePointer(480, 113);
                m_Step = Step::AimAtEntry;
                return;
            }
            case Step::AimAtEntry:
                if (WaitForPointer())
                {
                    Platform::Input::Script::PressMouseButton(0);
                    m_Step = Step::PressEntry;
                }
                return;
            case Step::PressEntry:
                Platform::Input::Script::ReleaseMouseButton(0);
                m_Step = Step::ReleaseEntry;
                return;
            case Step::ReleaseEntry:
                if (!m_pScreen->GetEntry().HasFocus())
                {
                    Finish(false, "a click into the text entry did not give it the focus");
                    return;
                }
                // The first click past the text selected it all: typing replaces it.
                DeliverCharacter(L'H');
                DeliverCharacter(L'i');
                m_Step = Step::Paste;
                return;
            case Step::Paste:
                // Control is held only once the typed characters have been handled.
                Platform::SetClipboardText(L" there, pilot");
                Platform::SetKeyDownForTesting(Platform::VirtualKey::CONTROL, true);
                DeliverCharacter(22);
                m_Step = Step::Type;
                return;
            case Step::Type:
                Platform::SetKeyDownForTesting(Platform::VirtualKey::CONTROL, false);
                m_Step = Step::CheckTyping;
                return;
            case Step::CheckTyping:
                if (std::wstring(m_pScreen->GetEntry().GetText()) != L"Hi there, pilot")
                {
                    printf("the text entry holds \"%ls\"\n", m_pScreen->GetEntry().GetText());
                    Finish(false, "typing and pasting did not give the expected text");
                    return;
                }
                printf("typing and pasting filled the text entry\n");
                // The focused entry with its text and caret.
                if (!ComparePicture(m_TypingPath))
                {
                    return;
                }
                DeliverCharacter(9);
                m_Step = Step::Tab;
                return;
            case Step::Tab:
                m_Step = Step::CheckTab;
                return;
            case Step::CheckTab:
            {
                const Window* pFocused = m_pScreen->GetFocus().GetFocusedChild();
                if (pFocused == nullptr || std::wstring(pFocused->GetName()) != L"List")
                {
                    Finish(false, "Tab did not move the focus from the text entry to the list");
                    return;
                }
                printf("Tab moved the focus to the list\n");
                MovePointer(WIDTH - 10, HEIGHT - 10);
                m_Step = Step::After;
                return;
            }
            case Step::After:
                if (WaitForPointer() && ComparePicture(m_AfterPath))
                {
                    Finish(true, "the controls followed the hand");
                }
                return;
        }
    }

    Testing::FakeClock& m_Clock;
    std::string m_StillPath;
    std::string m_PressedPath;
    std::string m_DraggingPath;
    std::string m_TypingPath;
    std::string m_AfterPath;
    bool m_IsUpdate;
    TestScreen* m_pScreen = nullptr;
    Step m_Step = Step::Settle;
    int m_Frames = 0;
    int m_AimX = 0;
    int m_AimY = 0;
    bool m_HasAimed = false;
    bool m_IsDone = false;
    bool m_IsPassed = false;
};

} // namespace

int main(int argc, char** argv)
{
    Platform::MarkMainThread();
    if (argc < 6)
    {
        fprintf(stderr,
                "usage: WidgetScenario <still.png> <pressed.png> <dragging.png> <typing.png> <after.png> [--update]\n");
        return 2;
    }
    const bool isUpdate = argc >= 7 && strcmp(argv[6], "--update") == 0;
    ReferencePicture::FailingBoxes boxes;
    Report::SetShowErrorBoxCallback(&boxes);
    if (!Platform::SelectBackend(false) || Platform::GetBackend() != Platform::Backend::SDL)
    {
        fprintf(stderr, "FAIL: no display\n");
        return 1;
    }
    bool isPassed = false;
    {
        Testing::FakeClock clock;
        g_TimeSystem.RestartRealTime();
        WidgetScenario scenario(clock, argv + 1, isUpdate);
        CoreWindowRun::Run(scenario, L"Calvorin widgets", WIDTH, HEIGHT);
        isPassed = scenario.IsPassed();
    }
    Platform::ShutdownBackend();
    if (boxes.count > 0)
    {
        fprintf(stderr, "FAIL: %d report boxes\n", boxes.count);
        return 1;
    }
    return isPassed ? 0 : 1;
}
