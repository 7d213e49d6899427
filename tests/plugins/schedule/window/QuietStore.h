#pragma once
// The feedback of a store that the program tests use as another PC would, to read and write a
// data folder beside the program: there is no window to tell anything.
#include "plugins/schedule/model/AppointmentStore.h"

class QuietStore : public StoreFeedback {
public:
    void SetBusy(int) override {}
    void AlreadyDeleted() override {}
};
