#include "Engine/Core/Settings.h"
#include "Engine/DirectX/Window/MultiSampleTypeList.h"
#include "Engine/DirectX/Window/RefreshRateList.h"
#include "Engine/DirectX/Window/ResolutionList.h"
#include "Tests/Engine/Core/CoreTestFixture.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>

namespace Yarv
{

namespace
{

std::vector<std::wstring> GetRowTexts(const VideoOptionList& list)
{
    std::vector<std::wstring> texts;
    for (int i = 0; i < list.GetRowCount(); ++i)
    {
        texts.push_back(list.GetRow(i).text.GetText());
    }
    return texts;
}

class VideoOptionListTest : public Testing::CoreTest
{
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        StartCore();
    }
};

// On the null adapter (modes from 640 x 480 to 1920 x 1080, 1024 x 768 also at 75 Hz, two and four
// samples besides none) with the default settings (1024 x 768 at 60 Hz, two samples).
TEST_F(VideoOptionListTest, ListsFillWhenRegisteredAndSelectTheSettings)
{
    D3D9& d3d9 = *g_Core.GetD3D9();
    ResolutionList resolutions(d3d9);
    RefreshRateList refreshRates(d3d9);
    MultiSampleTypeList multiSampleTypes(d3d9);
    d3d9.AddDeviceChangeCallback(&resolutions);
    d3d9.AddDeviceChangeCallback(&refreshRates);
    d3d9.AddDeviceChangeCallback(&multiSampleTypes);

    EXPECT_STREQ(resolutions.GetTextListName(), L"ResolutionList_TextList");
    EXPECT_EQ(GetRowTexts(resolutions),
              (std::vector<std::wstring>{L"1024 x 768", L"1280 x 1024", L"1600 x 900", L"1920 x 1080"}));
    ASSERT_TRUE(resolutions.HasSelectedResolution());
    EXPECT_EQ(resolutions.GetSelectedWidth(), 1024);
    EXPECT_EQ(resolutions.GetSelectedHeight(), 768);

    EXPECT_EQ(GetRowTexts(refreshRates), (std::vector<std::wstring>{L"60 Hz", L"75 Hz"}));
    EXPECT_EQ(refreshRates.GetSelectedRefreshRate(), 60);

    EXPECT_EQ(GetRowTexts(multiSampleTypes), (std::vector<std::wstring>{L"None", L"2 Samples", L"4 Samples"}));
    EXPECT_EQ(multiSampleTypes.GetSelectedMultiSampleType(), 2);

    // Eight samples are never listed: the last listed type stands for them.
    Settings::SetInt(SettingIndex::VideoMultiSampleType, 8);
    // A size the settings name but the adapter lacks: the last row; a rate it lacks: nothing to list.
    Settings::SetInt(SettingIndex::VideoFullScreenWidth, 1111);
    Settings::SetInt(SettingIndex::VideoRefreshRate, 61);
    multiSampleTypes.Fill();
    refreshRates.Fill();
    resolutions.Fill();
    EXPECT_EQ(multiSampleTypes.GetSelectedMultiSampleType(), 4);
    EXPECT_EQ(refreshRates.GetRowCount(), 0);
    EXPECT_FALSE(refreshRates.HasSelectedRefreshRate());
    EXPECT_EQ(resolutions.GetRowCount(), 0);

    Testing::ExpectedReports reports;
    EXPECT_EQ(refreshRates.GetSelectedRefreshRate(), 0);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"HasSelectedRefreshRate()"}));

    d3d9.RemoveDeviceChangeCallback(&resolutions);
    d3d9.RemoveDeviceChangeCallback(&refreshRates);
    d3d9.RemoveDeviceChangeCallback(&multiSampleTypes);
}

} // namespace

} // namespace Yarv
