// Appends records to one log of a data folder, as one PC of several does: each record
// carries the process's number and a serial. A store refused because another process holds
// the log is tried again. Arguments: data folder, process number, record count.
#include "host/data/LocalStore.h"

#include "LocalStoreTestSupport.h"

#include <windows.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4) {
        return 2;
    }
    LocalStore store(argv[1]);
    const int32_t process = std::atoi(argv[2]);
    const int32_t count = std::atoi(argv[3]);
    for (int32_t serial = 1; serial <= count; ++serial) {
        const std::vector<uint8_t> record = LocalStoreTest::ServiceRecord(
            1, "Schedule0100", 10001, process * 100000 + serial, 0, std::string(serial % 97, 'x'));
        int attempts = 0;
        while (store.StoreRecord(1, "Schedule0100", 10001, -1, record.data(),
                                 static_cast<int32_t>(record.size()), nullptr) != 1) {
            if (++attempts == 10000) {
                return 1;
            }
            Sleep(0);
        }
    }
    return 0;
}
