#pragma once

#include "foundation/DataRequest.h"
#include "plugins/schedule/model/AppointmentCodec.h"
#include "plugins/schedule/model/AppointmentRecord.h"

#include <cstdint>
#include <string>
#include <vector>

class DataServiceLink;

// What the store shows the user around its calls: the hourglass, and the notice that a
// record was deleted meanwhile. The window gives the real ones; tests record them.
class StoreFeedback {
public:
    virtual ~StoreFeedback() = default;
    virtual void SetBusy(int busy) = 0;
    virtual void AlreadyDeleted() = 0;
};

// The schedule's client for the appointment records of the shown users: one watched item
// per user ("Schedule" and the host's version, record kind 1, owner = the user). A query
// keeps the decoded records of its answer; stores go through the codec.
class AppointmentStore {
public:
    enum RangeFlag { kOutside = 2, kSpansDays = 4 };
    // Store's answer when the record was deleted on another PC meanwhile.
    static constexpr intptr_t kDeletedMeanwhile = 10;

    // The link and feedback are not owned. tag is the item name, owner the logged-on user.
    AppointmentStore(DataServiceLink& link, const std::string& tag, int32_t owner,
                     StoreFeedback& feedback);

    // The user's records filed under dayKey (0: those that span days). The query's answer,
    // or 0 when a block could not be decoded (the records before it stay).
    intptr_t QueryDay(int32_t user, int32_t dayKey);
    // The user's records that changed since the last such query; 0 on a decoding error.
    intptr_t QueryChanges(int32_t user);
    // Adds (op 0), changes (1) or deletes (2) record in user's schedule; an add writes its
    // stamp and the host's key into record. The host's answer; 0 for another op.
    intptr_t Store(int32_t user, AppointmentRecord* record);
    // The host stops watching the user's item.
    intptr_t Release(int32_t user);

    // The period shown, from the ruler's top to the time at the area's bottom pixel.
    void SetShownPeriod(int32_t top, int32_t bottom);
    // Flags of a period against the shown one: kOutside when it lies wholly before or after
    // it, kSpansDays when (not exact) its start and end fall on different days; 0 when a time
    // is 0 or the period covers the shown one.
    int ClassifyRange(int32_t start, int32_t end, int exact) const;
    // The day key a record is filed under: 0 when the appointment, the result or the time
    // from start to the result's start spans days, else the local midnight of start.
    static int32_t DayKeyOf(const AppointmentRecord& record);

    const std::vector<AppointmentRecord>& Records() const { return records_; }
    const std::string& Tag() const { return tag_; }

private:
    intptr_t QueryAndDecode(int mode);

    DataServiceLink& link_;    // the data service
    std::string tag_;          // the watched item's tag: "Schedule" and the host's version
    int32_t owner_;            // the user whose appointments these are
    StoreFeedback& feedback_;  // the hourglass and the deleted-meanwhile notice
    DataRequest request_;      // the queries' request, reused
    AppointmentCodec codec_;   // the records' bytes, both ways
    std::vector<AppointmentRecord> records_;  // the last query's answer, decoded
    // The period shown (SetShownPeriod).
    int32_t shownTop_ = 0;
    int32_t shownBottom_ = 0;
};
