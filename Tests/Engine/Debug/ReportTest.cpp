#include "Engine/Debug/Report.h"
#include "Engine/Core/Settings.h"
#include "Engine/Platform/Os.h"
#include "Tests/Support/FakeClock.h"
#include "Tests/Support/ReportRecorder.h"

#include <atomic>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace Yarv
{

namespace
{

using Testing::LogCapture;

const std::string BYTE_ORDER_MARK = "\xEF\xBB\xBF";

} // namespace

TEST(ReportTest, FailedAssertionLogsLocatedLineAndShowsBox)
{
    LogCapture log;
    Testing::ExpectedReports reports;
    const int line = __LINE__ + 1;
    ASSERT(1 + 1 == 3);
    const std::string logged = log.Close();

    std::string location = "Tests\\Engine\\Debug\\ReportTest.cpp(";
    location += std::to_string(line) + ")";
    location.resize(50, ' ');
    EXPECT_EQ(logged, BYTE_ORDER_MARK + location + ": assert! [1 + 1 == 3]\r\n");

    const std::vector<Testing::RecordedBox>& boxes = reports.Get();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, L"Assert");
    EXPECT_EQ(boxes[0].text,
              L"Assert @ Tests/Engine/Debug/ReportTest.cpp(" + std::to_wstring(line) + L")\r\n\r\n1 + 1 == 3");
}

TEST(ReportTest, LocationLongerThanTheColumnIsWrittenWhole)
{
    LogCapture log;
    Testing::ExpectedReports reports;
    const wchar_t* longPath = L"a/very/long/source/path/that/goes/well/past/fifty/columns/File.cpp";
    Report::HandleFailedAssert(longPath, 7, L"x");
    EXPECT_EQ(log.Close(),
              BYTE_ORDER_MARK +
                  "a\\very\\long\\source\\path\\that\\goes\\well\\past\\fifty\\columns\\File.cpp(7): assert! [x]\r\n");
    EXPECT_EQ(reports.GetCount(), 1);
}

TEST(ReportTest, PathCleaningDropsTheFolderInFrontOfEachParentStep)
{
    struct Case
    {
        const wchar_t* path;
        const char* cleaned;
    };
    const Case cases[] = {
        {L"c:\\src\\Kt\\Render\\../../Engine/Foo", "c:\\src\\Engine\\Foo"},
        {L"c:\\src\\Kt\\../Engine/Foo", "c:\\src\\Engine\\Foo"},
        {L"Engine/Debug/Report", "Engine\\Debug\\Report"},
        {L"../Engine/Debug/Report", "Engine\\Debug\\Report"},
        {L"Tests/../Engine/Debug/Report", "Engine\\Debug\\Report"},
        {L"../Tests/../Engine/Debug/Report", "Engine\\Debug\\Report"},
    };
    for (const Case& pathCase : cases)
    {
        LogCapture log;
        Testing::ExpectedReports reports;
        Report::HandleFailedAssert(pathCase.path, 32, L"logFile == NULL");
        EXPECT_EQ(reports.GetCount(), 1) << "the cleaning itself reports nothing";
        const std::string logged = log.Close();
        EXPECT_EQ(logged.substr(3, logged.find('(') - 3), pathCase.cleaned);
        EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"logFile == NULL"})) << pathCase.cleaned;
    }
}

TEST(ReportTest, LogWritesTheTextExactlyAsFormatted)
{
    LogCapture log;
    LOG(L"Loaded %d files", 3);
    LOG(L" and %s.\n", L"done");
    EXPECT_EQ(log.Close(), BYTE_ORDER_MARK + "Loaded 3 files and done.\r\n");
}

TEST(ReportTest, ErrorBoxShowsAndLogsThePercentSignUnchanged)
{
    LogCapture log;
    Testing::ExpectedReports reports;
    EXPECT_EQ(Report::ErrorBox(L"%s\n", L"100% sure"), ShowErrorBoxCallback::RESULT_SKIP);
    EXPECT_EQ(log.Close(), BYTE_ORDER_MARK + "100% sure\r\n");
    const std::vector<Testing::RecordedBox>& boxes = reports.Get();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, L"Error");
    EXPECT_EQ(boxes[0].text, L"100% sure\r\n");
}

TEST(ReportTest, SkipAllSilencesLaterAssertionBoxesButNotTheirLogLinesNorErrors)
{
    Testing::ExpectedReports reports;
    Testing::ReportRecorder::Get().SetAnswer(ShowErrorBoxCallback::RESULT_SKIP_ALL);
    ASSERT(false);
    Testing::ReportRecorder::Get().SetAnswer(ShowErrorBoxCallback::RESULT_SKIP);
    EXPECT_TRUE(Report::IsSkipAllSet());

    LogCapture log;
    ASSERT(false);
    Report::ErrorBox(L"still shown");
    const std::string logged = log.Close();
    EXPECT_NE(logged.find("assert! [false]"), std::string::npos);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"false", L"still shown"}));
}

TEST(ReportTest, BreakContinuesLikeSkip)
{
    Testing::ExpectedReports reports;
    Testing::ReportRecorder::Get().SetAnswer(ShowErrorBoxCallback::RESULT_BREAK);
    ASSERT(false);
    ASSERT(false);
    EXPECT_FALSE(Report::IsSkipAllSet());
    EXPECT_EQ(reports.GetCount(), 2);
}

TEST(ReportTest, AttachedDebuggerSilencesAssertions)
{
    Report::SetDebuggerPresentOverride(1);
    LogCapture log;
    ASSERT(false);
    Report::SetDebuggerPresentOverride(0);
    EXPECT_EQ(log.Close(), BYTE_ORDER_MARK);
}

TEST(ReportTest, ShowErrorsOffAfterSettingsSetupShowsNoBox)
{
    Settings::Setup();
    Settings::SetBool(SettingIndex::ShowErrors, false);
    EXPECT_EQ(Report::ErrorBox(L"hidden"), ShowErrorBoxCallback::RESULT_SKIP);
    ASSERT(false);
    Settings::SetBool(SettingIndex::ShowErrors, true);
    Settings::Shutdown();
}

TEST(ReportTest, NoCallbackMeansNoBoxAndSkip)
{
    Report::SetShowErrorBoxCallback(nullptr);
    EXPECT_EQ(Report::ErrorBox(L"nobody sees this"), ShowErrorBoxCallback::RESULT_SKIP);
    Report::SetShowErrorBoxCallback(&Testing::ReportRecorder::Get());
}

TEST(ReportTest, LinesFromManyThreadsArriveWhole)
{
    // Every line of the one place that logs them is wanted here.
    const Report::RepeatLimit limit = Report::GetRepeatLimit();
    Report::SetRepeatLimit({0, 0.0});
    LogCapture log;
    constexpr int THREAD_COUNT = 4;
    constexpr int LINE_COUNT = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREAD_COUNT; ++t)
    {
        threads.emplace_back(
            [t]
            {
                for (int i = 0; i < LINE_COUNT; ++i)
                {
                    LOG(L"thread %d line %d of a text long enough to be torn\n", t, i);
                }
                // A worker's assertion is logged but shows no box: boxes belong to the main thread.
                ASSERT(false);
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    const std::string logged = log.Close();
    std::istringstream lines(logged.substr(BYTE_ORDER_MARK.size()));
    std::string line;
    int count = 0;
    int assertions = 0;
    while (std::getline(lines, line))
    {
        if (line.find("assert! [false]") != std::string::npos)
        {
            ++assertions;
            continue;
        }
        int thread = -1;
        int index = -1;
        ASSERT_EQ(sscanf(line.c_str(), "thread %d line %d of a text long enough to be torn\r", &thread, &index), 2)
            << line;
        ++count;
    }
    EXPECT_EQ(count, THREAD_COUNT * LINE_COUNT);
    EXPECT_EQ(assertions, THREAD_COUNT);
    Report::SetRepeatLimit(limit);
}

// One place in the code that logs without end (a peer sending the same bad packet at the frame
// rate) writes its first lines of each window; the rest are counted, and the count is written when
// the place logs again after its window. Other places are not held back by it.
TEST(ReportTest, RepeatedLinesFromOnePlaceAreCountedNotRepeated)
{
    const Report::RepeatLimit limit = Report::GetRepeatLimit();
    Report::SetRepeatLimit({3, 10.0});
    Testing::FakeClock clock;
    LogCapture log;
    const int line = __LINE__ + 1;
    const auto logFromOnePlace = [](int i) { LOG(L"packet %d dropped\n", i); };
    for (int i = 0; i < 10; ++i)
    {
        logFromOnePlace(i);
    }
    LOG(L"another place\n");
    clock.Advance(9.0);
    logFromOnePlace(10);
    clock.Advance(1.5);
    logFromOnePlace(11);
    const std::string logged = log.Close();
    Report::SetRepeatLimit(limit);

    // Built by appending: gcc 12 at -O3 warns of a bounds fault in "literal" + std::string&&.
    std::string summary = "Tests\\Engine\\Debug\\ReportTest.cpp(";
    summary += std::to_string(line);
    summary += "): 8 more lines from here were left out.\r\n";
    EXPECT_EQ(logged, BYTE_ORDER_MARK +
                          "packet 0 dropped\r\npacket 1 dropped\r\npacket 2 dropped\r\nanother place\r\n" + summary +
                          "packet 11 dropped\r\n");
}

// Texts handed to the log come from files and peers: their control characters are escaped, so that
// a name cannot forge a line of the log; the format's own line breaks stay.
TEST(ReportTest, ControlCharactersOfArgumentsAreEscapedInTheLog)
{
    LogCapture log;
    LOG(L"%s joined as %S.\n", L"Eve\r\n[host] Bob left", "x\x1b[2J");
    {
        Testing::ExpectedReports reports;
        Report::ErrorBox(L"Name:\n%s\n", L"a\tb\u2028c");
        EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"Name:\r\na\\tb\\u2028c\r\n"}));
    }
    LOG(L"%s\n", L"plain \u00e9t\u00e9");
    EXPECT_EQ(log.Close(), BYTE_ORDER_MARK + "Eve\\r\\n[host] Bob left joined as x\\x1B[2J.\r\n" +
                               "Name:\r\na\\tb\\u2028c\r\n" + "plain \xC3\xA9t\xC3\xA9\r\n");
}

// Workers report while the main thread changes "ShowErrors": a worker's report shows no box, so it
// never reads the setting (a data race that ThreadSanitizer would name).
TEST(ReportTest, WorkersReportWhileTheMainThreadChangesShowErrors)
{
    Settings::Setup();
    std::atomic<bool> isDone{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < 2; ++t)
    {
        workers.emplace_back(
            [&isDone]
            {
                for (int i = 0; i < 200 && !isDone.load(); ++i)
                {
                    EXPECT_EQ(Report::ErrorBox(L"from a worker %d\n", i), ShowErrorBoxCallback::RESULT_SKIP);
                }
            });
    }
    for (int i = 0; i < 200; ++i)
    {
        Settings::ToggleBool(SettingIndex::ShowErrors);
    }
    isDone.store(true);
    for (std::thread& worker : workers)
    {
        worker.join();
    }
    Settings::SetBool(SettingIndex::ShowErrors, true);
    Settings::Shutdown();
}

// Reports raised while a gathering lives are counted for it and show no box; the scopes nest, and
// reporting is as before once they end.
TEST(ReportTest, GatheringCountsReportsInsteadOfShowingThem)
{
    Testing::ExpectedReports reports;
    {
        Report::Gathering outer;
        Report::ErrorBox(L"first\n");
        {
            Report::Gathering inner;
            ASSERT(false);
            Report::ErrorBox(L"second\n");
            EXPECT_EQ(inner.GetCount(), 2);
        }
        EXPECT_EQ(outer.GetCount(), 1);
        // Another thread's reports are its own.
        std::thread([] { Report::ErrorBox(L"from a worker\n"); }).join();
        EXPECT_EQ(outer.GetCount(), 1);
    }
    EXPECT_EQ(reports.GetCount(), 0);
    Report::ErrorBox(L"shown\n");
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"shown\r\n"}));
}

// A damaged file that raises a report on every one of its million lines writes the first twenty and
// then their count, once; every report still counts for the owner's one box.
TEST(ReportTest, AGatheringWritesItsFirstReportsAndThenOnlyTheirCount)
{
    LogCapture log;
    {
        Report::Gathering gathering;
        for (int i = 0; i < 100000; ++i)
        {
            Report::ErrorBox(L"Bad line %d\n", i);
        }
        EXPECT_EQ(gathering.GetCount(), 100000);
        EXPECT_STREQ(gathering.GetFirstText(), L"Bad line 0\n");
    }
    const std::string logged = log.Close();
    std::string expected = BYTE_ORDER_MARK;
    for (int i = 0; i < 20; ++i)
    {
        expected += "Bad line " + std::to_string(i) + "\r\n";
    }
    expected += "... and 99980 more reports like these, counted and not written.\r\n";
    EXPECT_EQ(logged, expected);
}

TEST(ReportTest, SystemErrorTextHasNoLineBreaks)
{
    const std::wstring text = GetSystemErrorText(2);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find(L'\n'), std::wstring::npos);
}

} // namespace Yarv
