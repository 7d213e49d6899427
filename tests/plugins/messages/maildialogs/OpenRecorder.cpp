// The program a test registers for a file type of its own: started by the shell's "open" as
// `OpenRecorder.exe <opened file> <record file>`, it writes the opened file's path, a newline
// and the file's bytes into the record file, through a temporary name so that the test never
// reads half a record.
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) return 2;
    std::ifstream opened(argv[1], std::ios::binary);
    if (!opened) return 1;
    const std::string bytes((std::istreambuf_iterator<char>(opened)), {});
    const std::string pending = std::string(argv[2]) + ".part";
    {
        std::ofstream record(pending, std::ios::binary | std::ios::trunc);
        record << argv[1] << '\n' << bytes;
        if (!record) return 1;
    }
    return MoveFileExA(pending.c_str(), argv[2], MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
