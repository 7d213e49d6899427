#include "foundation/MessageBoxSeam.h"

// Native builds have no user interface: no box is shown.
int PlatformMessageBox(void*, const char*, const char*, unsigned)
{
    return 0;
}

int PlatformIconMessageBox(void*, const char*, const char*, unsigned, void*, int)
{
    return 0;
}
