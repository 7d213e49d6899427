/*
 * Sets up the module and fatal-end log before RunVantor, whose result becomes the exit code.
 */
#include "foundation/FatalEndLog.h"
#include "foundation/ModuleGlobals.h"
#include "host/shell/MainWindow.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand)
{
    SetUpModule(instance);
    FatalEndLog::Install();
    return RunVantor(instance, commandLine, showCommand);
}
