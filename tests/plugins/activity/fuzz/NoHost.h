#pragma once

#include "plugins/shared/datalink/DataServiceLink.h"

// No host for the fuzz targets' settings items: they are parsed from the fuzzer's bytes and
// never sent.
class NoHost : public DataMessageSender {
public:
    intptr_t Send(unsigned int, DataRequest*, intptr_t) override { return 0; }
};
