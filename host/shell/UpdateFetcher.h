#pragma once

// What the host timers ask of the data service: the automatic update fetch and its new-data
// flag. The multiplexer holds none until a data service exists, and then fetches nothing.
class UpdateFetcher {
public:
    virtual ~UpdateFetcher() = default;

    virtual void FetchUpdates(int flag) = 0;
    // 1 when the last fetch brought new data (in folder mode always 1).
    virtual int HasNewData() = 0;
    virtual void SetNewData(int value) = 0;
};
