/*
 * Checks what becomes of window input on its way from a raw SDL event to the call the game gets.
 * The tests build SDL events, hand them to the SDL translation and pump the resulting messages
 * into the core's window procedure. The recording game then holds the keys and cursor places it
 * heard of, and m_Messages the messages that passed, so a test can look at either. Each
 * translation must be followed by a pump before the results are read.
 */
#include "Engine/Core/Core.h"
#include "Engine/Platform/WindowSdl.h"
#include "Engine/Window/KeyboardEventInfo.h"
#include "Tests/Engine/Core/CoreTestFixture.h"

#include <SDL.h>
#include <csignal>
#include <gtest/gtest.h>

namespace Yarv
{

namespace
{

// One synthetic window-system event: a key going down or up, or typed text.
struct SyntheticEvent
{
    enum Kind
    {
        DOWN,
        UP,
        TEXT,
    } kind;
    // Zero for typed text, which names no key.
    SDL_Keycode key;
    // UTF-8 for a TEXT event, null for a key.
    const char* text;
};

SyntheticEvent Down(SDL_Keycode key)
{
    return {SyntheticEvent::DOWN, key, nullptr};
}
SyntheticEvent Up(SDL_Keycode key)
{
    return {SyntheticEvent::UP, key, nullptr};
}
SyntheticEvent Text(const char* text)
{
    return {SyntheticEvent::TEXT, 0, text};
}

SDL_Event ToSdlEvent(const SyntheticEvent& synthetic)
{
    SDL_Event event;
    // Fields not set below read as zero. That includes keysym.mod, even while Control is held, so
    // the cases depend on the Control key's own events and not on the modifier field.
    memset(&event, 0, sizeof(event));
    if (synthetic.kind == SyntheticEvent::TEXT)
    {
        event.type = SDL_TEXTINPUT;
        // Cuts a text that is too long for the event's fixed array and still ends it with a null.
        snprintf(event.text.text, sizeof(event.text.text), "%s", synthetic.text);
        return event;
    }
    event.type = synthetic.kind == SyntheticEvent::DOWN ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = synthetic.kind == SyntheticEvent::DOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = synthetic.key;
    return event;
}

// The expected list is complete and in order; an empty one means that the game must hear nothing.
struct KeyCase
{
    const char* name;
    std::vector<SyntheticEvent> events;
    std::vector<Testing::RecordingFunctor::Key> expected;
};

// Matches the -1 that RecordingFunctor::OnKeyboardEvent stores for a key without a character.
constexpr int NO_CHARACTER = -1;

} // namespace

class CoreWindowProcTest : public Testing::CoreTest
{
protected:
    // Feeds the events through the SDL translation and the message pump into the window procedure.
    void Deliver(const std::vector<SyntheticEvent>& events)
    {
        for (const SyntheticEvent& synthetic : events)
        {
            Platform::Sdl::TranslateEvent(ToSdlEvent(synthetic), m_Window);
            // Pumped after each event, so that a key's messages are handled before the next key
            // changes which ones are down.
            Pump();
        }
        // Makes Deliver({}) useful: with no events it still drains what a close or a signal has
        // queued.
        Pump();
    }

    // Runs until the queue is empty, so a message posted while another is handled, such as the
    // QUIT that follows a close, is taken in the same call. Each message is recorded before it is
    // dispatched.
    void Pump()
    {
        Platform::Message message;
        while (Platform::PeekMessage(message))
        {
            m_Messages.push_back(message.message);
            Platform::TranslateMessage(message);
            Platform::DispatchMessage(message);
        }
    }

    std::vector<uint32_t> m_Messages;
};

TEST_F(CoreWindowProcTest, KeysBecomeKeyboardEventsByTheKeyTable)
{
    // In the first case four events give one COPY: neither Control itself nor the releases reach
    // the game. The letter beyond ASCII comes as text alone, and its two UTF-8 bytes C3 A9 become
    // the one character 0xE9.
    const KeyCase cases[] = {
        {"Control+C is copy",
         {Down(SDLK_LCTRL), Down(SDLK_c), Up(SDLK_c), Up(SDLK_LCTRL)},
         {{Key::COPY, NO_CHARACTER}}},
        {"Control+X is cut", {Down(SDLK_RCTRL), Down(SDLK_x), Up(SDLK_x), Up(SDLK_RCTRL)}, {{Key::CUT, NO_CHARACTER}}},
        {"Control+V is paste",
         {Down(SDLK_LCTRL), Down(SDLK_v), Up(SDLK_v), Up(SDLK_LCTRL)},
         {{Key::PASTE, NO_CHARACTER}}},
        {"Control+A is nothing", {Down(SDLK_LCTRL), Down(SDLK_a), Up(SDLK_a), Up(SDLK_LCTRL)}, {}},
        {"a plain letter", {Down(SDLK_a), Text("a"), Up(SDLK_a)}, {{Key::CHARCODE, 'a'}}},
        {"a letter beyond ASCII", {Text("\xC3\xA9")}, {{Key::CHARCODE, 0xE9}}},
        {"space", {Down(SDLK_SPACE), Text(" "), Up(SDLK_SPACE)}, {{Key::SPACE, NO_CHARACTER}}},
        {"return", {Down(SDLK_RETURN), Up(SDLK_RETURN)}, {{Key::RETURN, NO_CHARACTER}}},
        {"Control+return makes a line feed, dropped while Control is down", {Down(SDLK_LCTRL), Down(SDLK_RETURN)}, {}},
        {"backspace", {Down(SDLK_BACKSPACE)}, {{Key::BACKSPACE, NO_CHARACTER}}},
        {"escape", {Down(SDLK_ESCAPE)}, {{Key::ESCAPE, NO_CHARACTER}}},
        {"tab", {Down(SDLK_TAB)}, {{Key::TAB, NO_CHARACTER}}},
        {"arrows",
         {Down(SDLK_UP), Down(SDLK_DOWN), Down(SDLK_LEFT), Down(SDLK_RIGHT)},
         {{Key::UP, NO_CHARACTER}, {Key::DOWN, NO_CHARACTER}, {Key::LEFT, NO_CHARACTER}, {Key::RIGHT, NO_CHARACTER}}},
        {"editing keys",
         {Down(SDLK_DELETE), Down(SDLK_HOME), Down(SDLK_END), Down(SDLK_F3)},
         {{Key::DELETE_KEY, NO_CHARACTER},
          {Key::HOME, NO_CHARACTER},
          {Key::END, NO_CHARACTER},
          {Key::F3, NO_CHARACTER}}},
        {"other keys make nothing", {Down(SDLK_F5), Down(SDLK_PAGEUP), Down(SDLK_LSHIFT)}, {}},
    };

    for (const KeyCase& keyCase : cases)
    {
        SCOPED_TRACE(keyCase.name);
        m_Game.keys.clear();
        Deliver(keyCase.events);
        // Ends the test on a wrong count, because the loop below indexes both lists by the
        // expected size.
        ASSERT_EQ(m_Game.keys.size(), keyCase.expected.size());
        for (size_t i = 0; i < keyCase.expected.size(); ++i)
        {
            EXPECT_EQ(m_Game.keys[i].key, keyCase.expected[i].key);
            EXPECT_EQ(m_Game.keys[i].character, keyCase.expected[i].character);
        }
        // Leave no key down for the next case.
        Deliver({Up(SDLK_LCTRL), Up(SDLK_RCTRL), Up(SDLK_LSHIFT), Up(SDLK_LALT)});
    }
}

TEST_F(CoreWindowProcTest, TheCursorIsWhereTheMotionSaysThePointerIs)
{
    // Each motion carries where the pointer now is in the window and how far it came. The place
    // counts, not the distance: a warp, a tablet or a remote desktop jumps with no motion between.
    struct MotionCase
    {
        const char* name;
        int x, y, xrel, yrel;
    };
    const MotionCase cases[] = {
        {"an ordinary move", 300, 200, 4, -3},
        {"a jump with no relative motion", 1000, 700, 0, 0},
        {"the top-left corner", 0, 0, 0, 0},
        {"the far corner of a large window", 2559, 1439, 1, 1},
        {"left of and above the window while a button holds the pointer", -25, -7, -2, -1},
    };
    for (const MotionCase& motionCase : cases)
    {
        SCOPED_TRACE(motionCase.name);
        SDL_Event event;
        memset(&event, 0, sizeof(event));
        event.type = SDL_MOUSEMOTION;
        event.motion.x = motionCase.x;
        event.motion.y = motionCase.y;
        event.motion.xrel = motionCase.xrel;
        event.motion.yrel = motionCase.yrel;
        Platform::Sdl::TranslateEvent(event, m_Window);
        Pump();
        EXPECT_EQ(m_Game.cursorX, motionCase.x);
        EXPECT_EQ(m_Game.cursorY, motionCase.y);
    }
}

TEST_F(CoreWindowProcTest, AltF4DoesNotCloseTheWindow)
{
    Deliver({Down(SDLK_LALT), Down(SDLK_F4), Up(SDLK_F4), Up(SDLK_LALT), Down(SDLK_F10), Up(SDLK_F10)});
    // The three are Alt itself, F4 while Alt is down, and F10 pressed alone.
    EXPECT_EQ(std::count(m_Messages.begin(), m_Messages.end(), Platform::WindowMessage::SYSKEYDOWN), 3);
    EXPECT_TRUE(Platform::IsWindow(m_Window));
    EXPECT_EQ(std::count(m_Messages.begin(), m_Messages.end(), Platform::WindowMessage::QUIT), 0);
    EXPECT_TRUE(m_Game.keys.empty());
}

TEST_F(CoreWindowProcTest, ClosingTheWindowQuits)
{
    SDL_Event event;
    memset(&event, 0, sizeof(event));
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    Platform::Sdl::TranslateEvent(event, m_Window);
    Deliver({});
    EXPECT_FALSE(Platform::IsWindow(m_Window));
    EXPECT_EQ(m_Messages.back(), Platform::WindowMessage::QUIT);
}

TEST_F(CoreWindowProcTest, TerminationSignalsCloseTheWindowAsClosingItDoes)
{
    // Without a handler the default action of these signals would end the test program at the
    // first raise.
    Platform::InstallTerminationHandler();
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP})
    {
        SCOPED_TRACE(signalNumber);
        // The first round uses the window from SetUp; each later one needs a new window, since the
        // signal before it closed the last.
        if (!Platform::IsWindow(m_Window))
        {
            m_Window = Platform::CreateMainWindow(L"Calvorin", 640, 480, Core::WindowProc);
        }
        // A QUIT left from the previous round must not pass for this one's.
        m_Messages.clear();
        raise(signalNumber);
        Deliver({});
        EXPECT_FALSE(Platform::IsWindow(m_Window));
        // Calling back() on an empty vector is undefined, so this has to stop the test first.
        ASSERT_FALSE(m_Messages.empty());
        EXPECT_EQ(m_Messages.back(), Platform::WindowMessage::QUIT);
    }
}

} // namespace Yarv
