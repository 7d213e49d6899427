// Quelm.DLL's exports called as the host calls them: a user the organisation does not know
// gets the notice and no window, and finishing after that frees what there is. The library's
// cursors are among its resources.
#include "foundation/GdiOwners.h"
#include "plugins/messages/window/QuelmResources.h"
#include "support/MessageBoxDriver.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

namespace {

typedef HWND(__cdecl* InitProc)(HWND, int, int, char*);
typedef void(__cdecl* FinishProc)(HWND);

TEST(QuelmEntry, ANegativeUserGetsTheNoticeAndNoWindow)
{
    const HMODULE library = LoadLibraryA(FW_QUELM_DLL);
    ASSERT_NE(nullptr, library);
    const InitProc init = reinterpret_cast<InitProc>(
        reinterpret_cast<void*>(GetProcAddress(library, "InitChildWindow3")));
    const FinishProc finish = reinterpret_cast<FinishProc>(
        reinterpret_cast<void*>(GetProcAddress(library, "FinishChildWindow")));
    ASSERT_NE(nullptr, init);
    ASSERT_NE(nullptr, finish);

    char name[256];
    std::memset(name, 'x', sizeof name);
    {
        MessageBoxDriver boxes(IDOK);
        EXPECT_EQ(nullptr, init(nullptr, -1, 0, name));
        ASSERT_EQ(1u, boxes.Boxes().size());
        EXPECT_EQ("FERROWYN 通知", boxes.Boxes()[0].caption);
        // An ownerless box is read under Wine before its text is set: the text is checked
        // from the library's strings.
    }
    char text[256] = {};
    LoadStringA(library, 192, text, sizeof text);
    EXPECT_STREQ(
        "ユーザー管理ファイルが存在しないため、メッセージウィンドウを起動できません。システム"
        "管理者にお問い合わせください。",
        text);
    LoadStringA(library, 273, text, sizeof text);
    EXPECT_STREQ("メッセージ", text);
    EXPECT_EQ('x', name[0]) << "the name is left unwritten";
    EXPECT_EQ(nullptr, FindWindowExA(nullptr, nullptr, "MessageWindow", nullptr));
    finish(nullptr);
    EXPECT_TRUE(FreeLibrary(library));
}

// The header's and the list's boundary cursors, each with its hot spot at the centre.
TEST(QuelmEntry, TheBoundaryCursorsAreInTheLibrary)
{
    const HMODULE library = LoadLibraryA(FW_QUELM_DLL);
    ASSERT_NE(nullptr, library);
    for (int id :
         {IDC_QUELM_DRAGGING, IDC_QUELM_BOUNDARY, IDC_QUELM_ROW_DRAGGING, IDC_QUELM_ROW_BOUNDARY}) {
        SCOPED_TRACE(id);
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(LoadCursorA(library, MAKEINTRESOURCEA(id)), &info));
        const GdiBitmap mask(info.hbmMask);
        const GdiBitmap colour(info.hbmColor);
        EXPECT_FALSE(info.fIcon);
        EXPECT_EQ(15u, info.xHotspot);
        EXPECT_EQ(15u, info.yHotspot);
    }
    EXPECT_TRUE(FreeLibrary(library));
}

}  // namespace
