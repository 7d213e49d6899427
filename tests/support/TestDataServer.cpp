/*
 * Connects a test to its data server through the files of the server's state folder. ReadFile and
 * WriteFile share StatePath, while ItemReads and FullPort parse the text anew on each call, so
 * results follow the server's progress. UseIn writes the settings that point the program at the
 * server.
 */
#include "support/TestDataServer.h"

#include "support/ProgramFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace TestDataServer {

namespace {

std::string StatePath(const char* name)
{
    const char* folder = std::getenv("FW_DATASERVER_DIR");
    return std::string("Z:") + (folder ? folder : "") + "/" + name;
}

}  // namespace

std::string ReadFile(const char* name)
{
    std::ifstream in(StatePath(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const char* name, const std::string& text)
{
    // The temporary stream closes at the end of this statement, so the text is flushed before the
    // function returns.
    std::ofstream(StatePath(name), std::ios::binary) << text;
}

std::vector<std::string> ItemReads()
{
    std::istringstream log(ReadFile("requests.log"));
    std::vector<std::string> reads;
    for (std::string line; std::getline(log, line);) {
        // "6 <mode> <tag> <owner>"
        if (line.rfind("6 ", 0) != 0) continue;
        // The search starts behind "6 ", so it finds the space after the mode: "6 0 Schedule
        // 10001" gives "Schedule 10001".
        const size_t tag = line.find(' ', 2);
        reads.push_back(tag == std::string::npos ? "" : line.substr(tag + 1));
    }
    return reads;
}

int FullPort()
{
    return std::atoi(ReadFile("full-port").c_str());
}

void UseIn(const ProgramFolder& folder)
{
    const char* port = std::getenv("FW_DATASERVER_PORT");
    folder.WriteFile("FERROWYN.INI", std::string("DATA_PATH Data\r\nACCESS_MODE 2\r\n"
                                                 "SV_ADDR 127.0.0.1\r\nSV_TIMEOUT 5\r\n"
                                                 "SV_PORTNO ") +
                                         (port ? port : "0") + "\r\n");
    folder.WriteBinary("UserID", &kUserId, sizeof kUserId);
    const DWORD autoCheckOff = 1;
    folder.WriteBinary("AutoCheckUseage", &autoCheckOff, sizeof autoCheckOff);
}

}  // namespace TestDataServer
