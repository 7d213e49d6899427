#pragma once

#include "plugins/messages/model/MessageWrites.h"

#include <string>

// The message window's writes without a window: no notices (nothing fails in a folder of a
// benchmark's own, and a failure is not retried), the progress steps counted.
class QuietWriteFeedback : public WriteFeedback {
public:
    int AskRetry(int) override { return 0; }
    void Tell(int) override {}
    int AskDeleteExpired() override { return 0; }
    void BeginProgress(int, int) override {}
    void StepProgress(int) override { ++steps; }
    void EndProgress() override {}
    void BeginBusy() override {}
    void EndBusy() override {}
    void FetchAndFire() override {}
    void Log(const std::string&) override {}

    int steps = 0;
};
