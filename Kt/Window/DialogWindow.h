#pragma once

#include "Engine/DataStructures/Point.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/FocusWindow.h"
#include "Engine/Window/Window.h"
#include "Engine/Window/WindowDefs.h"
#include "Kt/Window/ScreenButton.h"

#include <string>

namespace Yarv
{

// The base of every modal dialog: a box of a fixed size centred in its parent over a dimmed screen,
// with a backdrop, a title and an accept and a cancel button. While open it takes every click and
// key (Escape cancels, Enter accepts), so nothing reaches the windows below it. Every dialog starts
// closed.
class DialogWindow : public Window,
                     public FocusWindow,
                     public FocusWindowCallback,
                     public ScreenButtonCallback,
                     public WindowDef
{
public:
    enum ButtonsMode
    {
        BUTTONS_BOTH = 0,
        BUTTONS_ACCEPT = 1,
        BUTTONS_CANCEL = 2,
        BUTTONS_NONE = 3,
    };

    DialogWindow(const wchar_t* name, int buttonsMode);
    ~DialogWindow() override;

    virtual const wchar_t* GetTitle() const = 0;
    virtual bool GetIsAcceptButtonEnabled() const;
    // True closes the dialog.
    virtual bool OnAccept();
    virtual bool OnCancel() { return true; }
    virtual void OnOpened() {}
    virtual void OnClosed() {}

    void Open();
    void Close();
    void Accept();
    bool IsOpen() const { return IsVisible(); }

    Point GetBoxTopLeft() const;
    Rectangle ToScreen(const Rectangle& area) const;
    Rectangle GetContentArea() const { return ToScreen(m_ContentRefArea); }
    ScreenButton& GetAcceptButton() { return m_AcceptButton; }
    ScreenButton& GetCancelButton() { return m_CancelButton; }

    void Load(Archive& archive) override;
    void OnParentRectChanged() override;
    void Render(const CursorCoord& position) override;
    bool OnCursorQuery(const CursorCoord&) override { return true; }
    bool OnKeyboardEventAfterFocusedChild(const KeyboardEventInfo& event) override;
    bool OnGamePadButton(const GamePadEvent& input) override;
    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;
    bool IsWindowEnabled(const Window* pChild) const override;

private:
    float m_BackdropDimPercentage = 0.0f;
    BrushRef m_BackdropBrush;
    BrushRef m_TitleOverlayBrush;
    Point m_Size;
    Rectangle m_ContentRefArea;
    Rectangle m_TitleRefArea;
    Rectangle m_TitleOverlayRefArea;
    FixedIconAndTextScreenButton m_CancelButton;
    FixedIconAndTextScreenButton m_AcceptButton;
    int m_ButtonsMode;
};

// A dialog whose title is a string id of its layout ("titleStringId", after the dialog's keys).
class FixedTitleDialogWindow : public DialogWindow
{
public:
    FixedTitleDialogWindow(const wchar_t* name, int buttonsMode) : DialogWindow(name, buttonsMode) {}

    const wchar_t* GetTitle() const override;
    void Load(Archive& archive) override;

private:
    FixedString<256> m_TitleStringId;
};

// The box that tells the player something: a title, a text and OK. One for the game; it shows
// above every other window once registered.
class MessageWindow : public DialogWindow
{
public:
    static constexpr const wchar_t* LAYOUT_NAME = L"MessageDialog";

    MessageWindow();

    void RegisterDefs(WindowDefs& windowDefs);
    void UnregisterDefs(WindowDefs& windowDefs);
    // Nothing happens before the window is registered.
    void Show(const wchar_t* title, const wchar_t* text, int fontId);
    void ShowMessage(const wchar_t* title, const wchar_t* text);

    const wchar_t* GetTitle() const override { return m_Title.GetText(); }
    const wchar_t* GetText() const { return m_Text.GetText(); }
    bool GetIsAcceptButtonEnabled() const override { return true; }
    bool OnAccept() override { return true; }
    bool OnCancel() override { return true; }
    void Render(const CursorCoord& position) override;

private:
    FixedString<256> m_Title;
    FixedString<256> m_Text;
    int m_TextFontId = -1;
};

} // namespace Yarv
