#pragma once

#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/TextEntry.h"
#include "Kt/FrontEnd/PlayerThemePickerWindow.h"
#include "Kt/Window/DialogWindow.h"
#include "Kt/Window/ScreenButton.h"
#include "Kt/Window/ScreenTextEntry.h"
#include "Kt/Window/ScreenWindow.h"
#include "Kt/Window/TabWindow.h"

namespace Yarv
{

class WindowDefs;

// The player's profile: the name, theme, colour and portrait the game gives the local player in
// every new lobby seat. The page shows them large and changes them, each change saved to the
// settings file at once; it keeps no copy, so what it shows is always the settings.
class PlayerSetupContentWindow : public FixedIconAndTextTabContentWindow,
                                 public PlayerThemePickerWindowCallback,
                                 public TextEntryCallback,
                                 public ScreenButtonCallback
{
public:
    static constexpr const wchar_t* DEF_NAME = L"PlayerSetupContentWindow";

    // The portraits of the first three races at the player's picture index, over a backdrop.
    class PlayerPicturePreviewWindow : public ScreenWindow
    {
    public:
        static constexpr int RACE_COUNT = 3;

        PlayerPicturePreviewWindow() : ScreenWindow(L"picturePreviewWindow") {}
        void Load(Archive& archive) override;
        void Render(const CursorCoord& position) override;

    private:
        BrushRef m_Backdrop;
        BrushRef m_Overlay;
        Rectangle m_RacePictureAreas[RACE_COUNT];
    };

    // The theme picture in the player's colour over a backdrop chosen by the theme, and the name.
    class BigNameAndIconWindow : public ScreenWindow
    {
    public:
        static constexpr int MAX_ICON_BACKDROPS = 3;

        struct IconBackdropDef : public Archivable
        {
            BrushRef backdropBrush;
            int themeIndexStart = 0;
            int themeIndexStop = 0;

            void Load(Archive& archive) override;
            void Save(Archive& archive) const override;
        };

        BigNameAndIconWindow() : ScreenWindow(L"bigNameAndIconWindow") {}
        void Load(Archive& archive) override;
        void Render(const CursorCoord& position) override;

        // The backdrop for a theme: the last whose range holds it, else the first; null when none.
        const IconBackdropDef* FindIconBackdrop(int themeIndex) const;
        int GetIconBackdropCount() const { return m_IconBackdrops.Size(); }

    private:
        Rectangle m_IconBackdropArea;
        Rectangle m_IconArea;
        Rectangle m_NameArea;
        int m_NameFont = -1;
        FixedVector<IconBackdropDef, MAX_ICON_BACKDROPS> m_IconBackdrops;
    };

    // Asks for the player's name; an empty name cannot be accepted.
    class ChangePlayerNameDialogWindow : public FixedTitleDialogWindow
    {
    public:
        static constexpr const wchar_t* DEF_NAME = L"ChangePlayerNameDialog";
        static constexpr int MAX_NAME_LENGTH = 20;

        ChangePlayerNameDialogWindow();
        ~ChangePlayerNameDialogWindow() override;

        bool GetIsAcceptButtonEnabled() const override;
        bool OnAccept() override;
        void OnOpened() override;
        void Load(Archive& archive) override;
        void OnParentRectChanged() override;

        ScreenTextEntry& GetNameEntry() { return m_NameEntry; }

    private:
        ScreenTextEntryDef m_TextEntryDef;
        ScreenTextEntry m_NameEntry;
    };

    PlayerSetupContentWindow();
    ~PlayerSetupContentWindow() override;

    // The page's own layout ("PlayerSetupContentWindow") and its dialogs'; the owning screen's layout
    // gives the tab's keys.
    void RegisterDefs(WindowDefs& windowDefs);
    void UnregisterDefs(WindowDefs& windowDefs);
    // The dialogs are children of the screen's top window, so that they cover the whole screen.
    void AddDialogsTo(Window& parent);
    void RemoveDialogsFrom(Window& parent);
    // Where the name comes from elsewhere (an online account).
    // Placeholder: the online-service lobby calls this when it builds its profile tab, with that lobby.
    void HideChangeNameButton() { m_ChangeNameButton.SetIsVisible(false); }

    void GetCurrent(int& themeIndex, int& colorIndex) const override;
    void OnPicked(int themeIndex, int colorIndex) override;
    bool IsColorAvailable(int colorIndex) const override;
    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;

    ScreenButton& GetChangeNameButton() { return m_ChangeNameButton; }
    ScreenButton& GetChangeThemeButton() { return m_ChangeThemeButton; }
    ScreenButton& GetChangePictureButton() { return m_ChangePictureButton; }
    PlayerThemePickerWindow& GetThemePicker() { return m_ThemePicker; }
    ChangePlayerNameDialogWindow& GetNameDialog() { return m_NameDialog; }
    BigNameAndIconWindow& GetBigNameAndIconWindow() { return m_BigNameAndIconWindow; }

private:
    // The page's children, read from its own layout file.
    class Def : public WindowDef
    {
    public:
        explicit Def(PlayerSetupContentWindow& window) : m_Window(window) {}
        void Load(Archive& archive) override;

    private:
        PlayerSetupContentWindow& m_Window;
    };

    Def m_Def;
    PlayerPicturePreviewWindow m_PicturePreviewWindow;
    FixedIconAndTextScreenButton m_ChangeNameButton;
    FixedIconAndTextScreenButton m_ChangeThemeButton;
    FixedIconAndTextScreenButton m_ChangePictureButton;
    BigNameAndIconWindow m_BigNameAndIconWindow;
    PlayerThemePickerWindow m_ThemePicker;
    ChangePlayerNameDialogWindow m_NameDialog;
};

} // namespace Yarv
