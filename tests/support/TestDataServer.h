#pragma once

#include <windows.h>

#include <string>
#include <vector>

class ProgramFolder;

// The test data server (tools/dataserver) that with-dataserver.sh runs next to a test; the test
// finds it through FW_DATASERVER_PORT and FW_DATASERVER_DIR, its state folder.
namespace TestDataServer {

// The server's user 10001 (山田, section 100) and his password.
const DWORD kUserId = 10001;
const char kPassword[] = "pass";

// A file of the state folder ("state.json": the saved state, sessions included), or "".
std::string ReadFile(const char* name);
// A file of the state folder; the first line of "control" makes the server misbehave.
void WriteFile(const char* name, const std::string& text);
// The data reads (SRV_GET_DATA) the server has answered so far, each as "<tag> <owner>".
std::vector<std::string> ItemReads();
// The port of the server's listener that never accepts (connection attempts to it hang).
int FullPort();

// Lays the program folder out for server mode against this server, with its user as the last
// logon and no automatic fetch: the test asks for each fetch.
void UseIn(const ProgramFolder& folder);

}  // namespace TestDataServer
