#pragma once

#include "plugins/shared/datalink/DataMessageSender.h"

// A host that answers no data message: for the tests of a model's blocks, which need a link
// but no host behind it.
class NoDataHost : public DataMessageSender {
public:
    intptr_t Send(unsigned int, DataRequest*, intptr_t) override { return 0; }
};
