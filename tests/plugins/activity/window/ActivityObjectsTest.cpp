// The window objects of the activity plug-in's libraries inside a DLL of their own: each case
// holds there, and the DLL's bindings stay out of this program's registry.
#include "foundation/LinkedList.h"
#include "foundation/SlotWindow.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

typedef int(__cdecl* RunCasesProc)(char* out, int size);

TEST(ActivityObjects, TheCasesHoldInsideTheLibraryWithItsOwnRegistry)
{
    const HMODULE library = LoadLibraryA(FW_OBJECTS_DLL);
    ASSERT_NE(nullptr, library);
    const auto run = reinterpret_cast<RunCasesProc>(
        reinterpret_cast<void*>(GetProcAddress(library, "RunWindowObjectCases")));
    ASSERT_NE(nullptr, run);
    char out[1024] = {};
    run(out, sizeof out);
    EXPECT_EQ(
        "close-and-destroy-share-a-slot 1\n"
        "unbound-window-answers-0 1\n"
        "child-gone-with-parent-is-unbound 1\n"
        "each-object-binds-its-own-window 1\n"
        "registry 0\n",
        std::string(out));
    EXPECT_EQ(0, SlotWindow::Registry().GetCount());
    UnregisterClassA("ActivityObjectsProbe", library);
    FreeLibrary(library);
}

}  // namespace
