#include "host/shell/ThisPc.h"

#include <windows.h>

#include <lmcons.h>

namespace ThisPc {

std::string Name()
{
    char name[MAX_COMPUTERNAME_LENGTH + 1] = "";
    DWORD size = sizeof name;
    // A longer name (a host name of Wine's) fails with its size: it is read whole then.
    if (GetComputerNameA(name, &size)) return std::string(name, size);
    if (GetLastError() != ERROR_BUFFER_OVERFLOW || size == 0) return std::string();
    std::string whole(size, '\0');
    if (!GetComputerNameA(&whole[0], &size)) return std::string();
    whole.resize(size);
    return whole;
}

PcEntries::Session Session()
{
    DWORD number = 0;
    if (!ProcessIdToSessionId(GetCurrentProcessId(), &number)) number = 0;
    char user[UNLEN + 1] = "";
    DWORD size = sizeof user;
    if (!GetUserNameA(user, &size)) user[0] = '\0';
    return PcEntries::Session{Name(), static_cast<int32_t>(number), user};
}

}  // namespace ThisPc
