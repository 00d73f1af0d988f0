#include "Tests/Support/ReportRecorder.h"

#include "Engine/Platform/Os.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace Yarv::Testing
{

std::wstring RecordedBox::GetExpression() const
{
    const size_t position = text.find(L"\r\n\r\n");
    if (title == L"Assert" && position != std::wstring::npos)
    {
        return text.substr(position + 4);
    }
    return text;
}

int ReportRecorder::ShowErrorBox(const wchar_t* title, const wchar_t* text)
{
    m_Boxes.push_back({title, text});
    return m_Answer;
}

std::vector<RecordedBox> ReportRecorder::Take()
{
    std::vector<RecordedBox> boxes;
    boxes.swap(m_Boxes);
    return boxes;
}

void ReportRecorder::Reset()
{
    m_Boxes.clear();
    m_Answer = RESULT_SKIP;
}

ReportRecorder& ReportRecorder::Get()
{
    static ReportRecorder s_Recorder;
    return s_Recorder;
}

ExpectedReports::ExpectedReports()
{
    // Boxes raised before this point are the test's unexpected ones: keep them for the check.
}

ExpectedReports::~ExpectedReports() = default;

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

TemporaryFolder::TemporaryFolder()
{
    std::string base = std::filesystem::temp_directory_path().string();
    char pattern[4096];
    snprintf(pattern, sizeof(pattern), "%s/calvorin-test-XXXXXX", base.c_str());
    char* created = mkdtemp(pattern);
    m_Path = created != nullptr ? created : base;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code error;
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

// Installs the recorder before each test and fails the test for every box it did not expect.
class ReportListener : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        ReportRecorder::Get().Reset();
        Report::ResetSkipAll();
        Report::SetDebuggerPresentOverride(0);
        Report::SetShowErrorBoxCallback(&ReportRecorder::Get());
    }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        for (const RecordedBox& box : ReportRecorder::Get().Take())
        {
            std::string title(box.title.begin(), box.title.end());
            std::string text;
            for (wchar_t c : box.text)
            {
                text += c < 128 ? static_cast<char>(c) : '?';
            }
            ADD_FAILURE() << "unexpected " << title << " box: " << text;
        }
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
    Yarv::Platform::SetLocalAppDataFolderOverride(s_UserData.GetWidePath().c_str());

    // Ours runs before the printer, so that a failure it adds is printed with its test.
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    ::testing::TestEventListener* pPrinter = listeners.Release(listeners.default_result_printer());
    listeners.Append(new Yarv::Testing::ReportListener);
    if (pPrinter != nullptr)
    {
        listeners.Append(pPrinter);
    }
    return RUN_ALL_TESTS();
}
