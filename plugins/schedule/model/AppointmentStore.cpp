/*
 * Moves schedule records between the data link and memory. Both queries empty records_, set the
 * keys in the one reused request and let QueryAndDecode refill the list from the answer's blocks.
 * Store goes through the codec instead and leaves records_ alone, so a write shows up in Records
 * only after another query. ClassifyRange judges against the period last given to SetShownPeriod,
 * which is 0 to 0 until then.
 */
#include "plugins/schedule/model/AppointmentStore.h"

#include "plugins/shared/datalink/DataServiceLink.h"
#include "foundation/DataRequest.h"
#include "foundation/LocalTime.h"

#include <ctime>

namespace {

// Local day numbers of two times differ.
bool OnDifferentDays(int32_t first, int32_t second)
{
    return LocalTime::DayNumber(first) != LocalTime::DayNumber(second);
}

}  // namespace

AppointmentStore::AppointmentStore(DataServiceLink& link, const std::string& tag, int32_t owner,
                                   StoreFeedback& feedback)
    : link_(link),
      tag_(tag),
      owner_(owner),
      feedback_(feedback),
      request_(kRecordKindSchedule, tag.c_str(), owner),
      codec_(&link)
{
}

intptr_t AppointmentStore::QueryDay(int32_t user, int32_t dayKey)
{
    records_.clear();
    request_.SetKeys(user, 0, 0, 0);
    request_.SetRecordNo(dayKey);
    return QueryAndDecode(kQueryOneRecord);
}

intptr_t AppointmentStore::QueryChanges(int32_t user)
{
    records_.clear();
    feedback_.SetBusy(1);
    request_.SetKeys(user, 0, 0, 0);
    const intptr_t result = QueryAndDecode(kQueryChanges);
    feedback_.SetBusy(0);
    return result;
}

intptr_t AppointmentStore::QueryAndDecode(int mode)
{
    intptr_t result = link_.Query(&request_, mode);
    const int count = request_.GetBlockCount();
    for (int i = 0; i < count; ++i) {
        AppointmentRecord record;
        const int decoded = codec_.Decode(
            request_.GetBlock(i), static_cast<int32_t>(request_.GetBlockLength(i)), &record);
        // One block that cannot be decoded ends the loop and turns even a good answer into 0; only
        // a negative value counts as failure.
        if (decoded < 0) {
            result = 0;
            break;
        }
        records_.push_back(record);
    }
    // The blocks are the host's: it frees them, also after a decoding error.
    link_.FreeBlocks(&request_);
    return result;
}

int32_t AppointmentStore::DayKeyOf(const AppointmentRecord& record)
{
    // A record is filed by its days alone: an item that spans days goes under 0 wherever the
    // view stands, or a view inside its period would never query the day it was filed under.
    if (record.resultEnd != 0 && OnDifferentDays(record.resultStart, record.resultEnd)) return 0;
    if (OnDifferentDays(record.start, record.end)) return 0;
    // Both parts can each lie within one day and still go under 0: an appointment on Monday
    // 10:00-11:00 with a result on Tuesday 9:00-10:00 passes the two checks above and is caught
    // here.
    if (record.resultStart != 0 && OnDifferentDays(record.start, record.resultStart)) return 0;
    return LocalTime::Midnight(record.start);
}

intptr_t AppointmentStore::Store(int32_t user, AppointmentRecord* record)
{
    if (record == nullptr || record->op < kOpAdd || record->op > kOpDelete) return 0;
    // Computed anew for every accepted op, deletes included, so a dayKey the caller left in the
    // record is overwritten.
    record->dayKey = DayKeyOf(*record);
    feedback_.SetBusy(1);
    intptr_t result = 0;
    if (record->op == kOpAdd) {
        record->stamp = static_cast<int32_t>(std::time(nullptr));
        result = codec_.Add(tag_.c_str(), user, owner_, record);
    } else {
        result = codec_.Change(record->op, tag_.c_str(), user, owner_, *record);
    }
    feedback_.SetBusy(0);
    if (result == kDeletedMeanwhile) feedback_.AlreadyDeleted();
    return result;
}

intptr_t AppointmentStore::Release(int32_t user)
{
    request_.SetKeys(user, 0, 0, 0);
    return link_.Release(&request_);
}

void AppointmentStore::SetShownPeriod(int32_t top, int32_t bottom)
{
    shownTop_ = top;
    shownBottom_ = bottom;
}

int AppointmentStore::ClassifyRange(int32_t start, int32_t end, int exact) const
{
    if (start == 0 || end == 0) return 0;
    int32_t from = start;
    int32_t to = end;
    int32_t top = shownTop_;
    int32_t bottom = shownBottom_;
    if (!exact) {
        from = LocalTime::DayNumber(start);
        to = LocalTime::DayNumber(end);
        top = LocalTime::DayNumber(shownTop_);
        bottom = LocalTime::DayNumber(shownBottom_);
    }
    // A period reaching past both sides has two outside ends and would be flagged kOutside below.
    // By whole days with day 10 shown, days 9-11 give 0 here, days 9-10 give kSpansDays (4) and
    // days 8-9 give both flags (6).
    if (from < top && to > bottom) return 0;
    int flags = 0;
    const bool startOutside = from < top || from > bottom;
    const bool endOutside = to < top || to > bottom;
    if (startOutside && endOutside) flags |= kOutside;
    if (!exact && from != to) flags |= kSpansDays;
    return flags;
}
