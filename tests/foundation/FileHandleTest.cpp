/*
 * Checks on real files that FileHandle closes its file at the end of its scope or on Close, using
 * a second exclusive open as the probe.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/FileHandle.h"

namespace {

// Share mode 0 makes another open fail as long as this handle is open.
HANDLE OpenAlone(const std::string& path)
{
    return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Gives an empty name on failure. With 0 as its number, GetTempFileNameA also creates the file.
std::string TempName()
{
    char folder[MAX_PATH + 1];
    char name[MAX_PATH + 1];
    const DWORD length = GetTempPathA(MAX_PATH, folder);
    if (length == 0 || length > MAX_PATH || !GetTempFileNameA(folder, "fh", 0, name)) return {};
    return name;
}

// A file opened for one user alone is free again once its owner's scope ended or it was closed.
TEST(FileHandle, TheFileIsClosedWhenTheScopeEndsOrOnClose)
{
    const std::string path = TempName();
    ASSERT_FALSE(path.empty());
    {
        const FileHandle file(OpenAlone(path));
        ASSERT_TRUE(file.IsOpen());
        const FileHandle second(OpenAlone(path));
        EXPECT_FALSE(second.IsOpen());
    }
    FileHandle file(OpenAlone(path));
    ASSERT_TRUE(file.IsOpen());
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsOpen());
    // Closing again succeeds and leaves the handle closed.
    EXPECT_TRUE(file.Close());
    const FileHandle again(OpenAlone(path));
    EXPECT_TRUE(again.IsOpen());
    DeleteFileA(path.c_str());
}

TEST(FileHandle, AFileThatCouldNotBeOpenedIsNotOpen)
{
    const FileHandle file(CreateFileA("Z:\\no\\such\\folder\\file", GENERIC_READ, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    EXPECT_FALSE(file.IsOpen());
    // The failed handle is kept as CreateFileA returned it.
    EXPECT_EQ(INVALID_HANDLE_VALUE, file.Get());
}

}  // namespace
