// libFuzzer target of the speech file reader: any text loads into four lists whose texts stay
// inside the input, and every position of every list gives a text or status 2.
#include "plugins/assistant/model/Tobrin_List.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Tobrin_List lists;
    Check(lists.LoadText(reinterpret_cast<const char*>(data), size, Tobrin_List::kLive) == 1);
    size_t total = 0;
    for (int list = 0; list < Tobrin_List::kListCount; ++list) {
        const int count = lists.GetCount(list, Tobrin_List::kLive);
        for (int i = 0; i < count; ++i) total += lists.GetEntry(list, i, Tobrin_List::kLive).size();
        Check(lists.SelectList(list) == 1);
        for (int step = 0; step <= count + 1; ++step) {
            int status = -1;
            const char* text = lists.GetText(&status);
            Check(status >= 0 && status <= 2);
            Check((text == nullptr) == (status == 2));
            lists.Advance(list == 0 ? 0 : 1);
        }
    }
    Check(total <= size);
    return 0;
}
