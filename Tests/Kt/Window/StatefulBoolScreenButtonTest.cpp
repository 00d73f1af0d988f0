#include "Kt/Window/StatefulBoolScreenButton.h"
#include "Engine/Archive/FileArchive.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

class RecordingBoolCallback : public StatefulBoolScreenButtonCallback
{
public:
    void OnStatefulBoolScreenButtonChanged(StatefulBoolScreenButton& button) override
    {
        states.push_back(button.GetState());
    }
    std::vector<bool> states;
};

TEST(StatefulBoolScreenButtonTest, ANewButtonShowsItsFalseStateAndEachPressFlipsItAndTellsTheOwner)
{
    RecordingBoolCallback callback;
    StatefulBoolScreenButton button(L"arePiratesActiveButton", &callback);
    // The owner hears the first state once, while the button is built.
    EXPECT_EQ(callback.states, (std::vector<bool>{false}));

    Testing::ArchiveFile file("StatefulBool.window");
    file.SetBody("area [ 10 , 20 , 100 , 24 ]\n"
                 "fontId \"ButtonLabel\"\n"
                 "iconOffsetFromLeft 4\n"
                 "textOffsetFromLeft 24\n"
                 "underlay \"\"\n"
                 "overlay \"\"\n"
                 "true\n"
                 "\ticon \"\"\n"
                 "\ttext \"IDS_YES\"\n"
                 "false\n"
                 "\ticon \"\"\n"
                 "\ttext \"IDS_NO\"\n");
    FileArchive* const pArchive = file.OpenForRead();
    ASSERT_NE(pArchive, nullptr);
    button.Load(*pArchive);
    EXPECT_FALSE(pArchive->HasFailed());
    EXPECT_STREQ(button.GetText(), L"IDS_NO");

    button.OnScreenButtonPressed(button, ButtonPressType::CURSOR_BUTTON_0);
    EXPECT_TRUE(button.GetState());
    EXPECT_STREQ(button.GetText(), L"IDS_YES");
    // Any press flips it: the second cursor button does not step back as on an enumerated button.
    button.OnScreenButtonPressed(button, ButtonPressType::CURSOR_BUTTON_1);
    EXPECT_FALSE(button.GetState());
    EXPECT_EQ(callback.states, (std::vector<bool>{false, true, false}));
    // The owner sets the state without being told.
    button.SetState(true);
    EXPECT_STREQ(button.GetText(), L"IDS_YES");
    EXPECT_EQ(callback.states.size(), 3u);
}

} // namespace
} // namespace Yarv
