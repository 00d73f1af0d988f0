#pragma once

#include "Engine/Debug/Report.h"

#include <string>
#include <vector>

namespace Yarv::Testing
{

// One box that the reporting path tried to show.
struct RecordedBox
{
    std::wstring title;
    std::wstring text;

    // For an assertion box, the asserted expression (the text after the blank line).
    std::wstring GetExpression() const;
};

// The box callback installed for every test. A box raised while an ExpectedReports lives is recorded
// for it; any other box fails the running test on the spot.
class ReportRecorder : public ShowErrorBoxCallback
{
public:
    int ShowErrorBox(const wchar_t* title, const wchar_t* text) override;

    void SetAnswer(int answer) { m_Answer = answer; }
    std::vector<RecordedBox> Take();
    const std::vector<RecordedBox>& Peek() const { return m_Boxes; }
    void Reset();

    static ReportRecorder& Get();

    void BeginExpecting() { ++m_ExpectingCount; }
    void EndExpecting() { --m_ExpectingCount; }

private:
    std::vector<RecordedBox> m_Boxes;
    int m_Answer = RESULT_SKIP;
    int m_ExpectingCount = 0;
};

// Takes the boxes raised while it lives, so that they do not fail the test:
//   ExpectedReports reports;
//   ...code that asserts...
//   EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"i >= 0"}));
class ExpectedReports
{
public:
    ExpectedReports();
    ~ExpectedReports();

    // The boxes raised since construction (or the last call), taken out of the recorder.
    const std::vector<RecordedBox>& Get();
    // The expressions of the assertion boxes and the texts of the error boxes, in order.
    std::vector<std::wstring> GetExpressions();
    int GetCount() { return static_cast<int>(Get().size()); }

private:
    std::vector<RecordedBox> m_Boxes;
};

// What the log file held between opening and closing: the lines a test's code wrote. Lines that
// earlier tests repeated past the repeat limit would tell their count into this log when their
// place writes again, so it starts from empty slots.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Closes the log and returns what it held; later calls return the same.
    std::string Close();
    // What the log held so far (the log stays open).
    std::string Read() const;

private:
    std::wstring m_Path;
    bool m_IsOpen = true;
    std::string m_Contents;
};

// A fresh folder under the build's temporary folder, removed at the end of the test.
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();
    const std::string& GetPath() const { return m_Path; }
    std::wstring GetWidePath() const;

private:
    std::string m_Path;
};

} // namespace Yarv::Testing
