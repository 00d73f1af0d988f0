/*
 * Supplies the test program's main function and the helpers that watch error boxes, the log file
 * and temporary folders. Before each test a listener resets the shared recorder and installs it as
 * the box callback. A box then fails the running test unless an ExpectedReports is alive, which
 * raises the recorder's count and later takes the boxes out.
 */
#include "Tests/Support/ReportRecorder.h"

#include "Engine/Platform/Os.h"
#include "Engine/Render/Mesh/MeshSystem.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace Yarv::Testing
{

// An "Assert" text ending in a blank line and "i >= 0" yields "i >= 0": the 4 skips the two line
// ends. Without a blank line, or under another title, the whole text comes back.
std::wstring RecordedBox::GetExpression() const
{
    const size_t position = text.find(L"\r\n\r\n");
    if (title == L"Assert" && position != std::wstring::npos)
    {
        return text.substr(position + 4);
    }
    return text;
}

namespace
{

// Keeps a failure message on one line of plain ASCII: "a\r\nb" becomes "a?|b".
std::string ToPrintable(const std::wstring& text)
{
    std::string printable;
    for (wchar_t c : text)
    {
        printable += (c >= 32 && c < 127) ? static_cast<char>(c) : (c == L'\n' ? '|' : '?');
    }
    return printable;
}

} // namespace

int ReportRecorder::ShowErrorBox(const wchar_t* title, const wchar_t* text)
{
    if (m_ExpectingCount <= 0)
    {
        // The failure does not stop the test; the caller gets its answer and runs on, and the box
        // is not stored.
        ADD_FAILURE() << "unexpected " << ToPrintable(title) << " box: " << ToPrintable(text);
        return m_Answer;
    }
    m_Boxes.push_back({title, text});
    return m_Answer;
}

std::vector<RecordedBox> ReportRecorder::Take()
{
    std::vector<RecordedBox> boxes;
    // Swapping empties the recorder, so each box is handed out once.
    boxes.swap(m_Boxes);
    return boxes;
}

void ReportRecorder::Reset()
{
    m_Boxes.clear();
    m_Answer = RESULT_SKIP;
    m_ExpectingCount = 0;
}

ReportRecorder& ReportRecorder::Get()
{
    static ReportRecorder s_Recorder;
    return s_Recorder;
}

ExpectedReports::ExpectedReports()
{
    ReportRecorder::Get().BeginExpecting();
}

// Boxes not taken by now stay in the recorder until the next Take or Reset.
ExpectedReports::~ExpectedReports()
{
    ReportRecorder::Get().EndExpecting();
}

// Boxes add up over several calls, and the returned list can grow with the next one. Only
// GetExpressions empties it, after which GetCount starts again from 0.
const std::vector<RecordedBox>& ExpectedReports::Get()
{
    for (RecordedBox& box : ReportRecorder::Get().Take())
    {
        m_Boxes.push_back(std::move(box));
    }
    return m_Boxes;
}

std::vector<std::wstring> ExpectedReports::GetExpressions()
{
    std::vector<std::wstring> expressions;
    for (const RecordedBox& box : Get())
    {
        expressions.push_back(box.GetExpression());
    }
    m_Boxes.clear();
    return expressions;
}

namespace
{

std::string ReadWholeFile(const std::wstring& path)
{
    char utf8[4096];
    Platform::WideToUtf8(utf8, sizeof(utf8), path.c_str());
    // Binary mode keeps line ends as written; a file that cannot be opened gives an empty string.
    std::ifstream file(utf8, std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

} // namespace

LogCapture::LogCapture()
{
    // Setting the limit to its present value is done for its side effect of emptying the repeat
    // slots, before the log opens.
    Report::SetRepeatLimit(Report::GetRepeatLimit());
    Report::OpenLogFile(Platform::GetProcessId());
    m_Path = Report::GetLogFileName();
}

LogCapture::~LogCapture()
{
    Close();
}

std::string LogCapture::Close()
{
    if (m_IsOpen)
    {
        // Clearing the flag first makes later calls, the destructor's included, return the kept
        // contents.
        m_IsOpen = false;
        Report::CloseLogFile();
        m_Contents = ReadWholeFile(m_Path);
    }
    return m_Contents;
}

std::string LogCapture::Read() const
{
    return m_IsOpen ? ReadWholeFile(m_Path) : m_Contents;
}

TemporaryFolder::TemporaryFolder()
{
    std::string base = std::filesystem::temp_directory_path().string();
    char pattern[4096];
    snprintf(pattern, sizeof(pattern), "%s/calvorin-test-XXXXXX", base.c_str());
    // mkdtemp creates the folder and writes its unique name over the X's in the pattern.
    char* created = mkdtemp(pattern);
    m_Path = created != nullptr ? created : base;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code error;
    // The error argument keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_Path, error);
}

std::wstring TemporaryFolder::GetWidePath() const
{
    wchar_t wide[4096];
    Platform::Utf8ToWide(wide, 4096, m_Path.c_str());
    return wide;
}

namespace
{

// Installs a fresh recorder before each test.
class ReportListener : public ::testing::EmptyTestEventListener
{
public:
    // Runs before the test's fixture is built, so boxes from its constructor and SetUp are caught
    // too.
    void OnTestStart(const ::testing::TestInfo&) override
    {
        ReportRecorder::Get().Reset();
        Report::ResetSkipAll();
        Report::SetDebuggerPresentOverride(0);
        Report::SetShowErrorBoxCallback(&ReportRecorder::Get());
    }
};

} // namespace

} // namespace Yarv::Testing

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    Yarv::Platform::MarkMainThread();

    // Tests never write into the real per-user folders.
    static Yarv::Testing::TemporaryFolder s_UserData;
    // Set before any test runs; the folder is static, so it outlives them all and is removed at
    // exit.
    Yarv::Platform::SetLocalAppDataFolderOverride(s_UserData.GetWidePath().c_str());

    ::testing::UnitTest::GetInstance()->listeners().Append(new Yarv::Testing::ReportListener);
    const int result = RUN_ALL_TESTS();
    // Meshes the tests read stay cached, as in the game, until the mesh system stops: it stops here,
    // as the core's shut-down stops it.
    Yarv::g_MeshSystem.ShutDown();
    return result;
}
