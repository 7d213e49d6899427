#include "plugins/schedule/model/ScheduleColumns.h"

#include "plugins/schedule/model/AppointmentStore.h"
#include "plugins/schedule/model/LocalTime.h"

#include <ctime>

namespace {

bool SameKey(const AppointmentRecord& record, int32_t key1, int32_t key2, int32_t key3)
{
    return record.key1 == key1 && record.key2 == key2 && record.key3 == key3;
}

}  // namespace

void ScheduleColumns::SetUsers(const std::vector<int32_t>& users)
{
    std::vector<Column> columns;
    for (int32_t user : users) {
        Column column = {user, {}};
        for (Column& old : columns_) {
            if (old.user == user) column.records.swap(old.records);
        }
        columns.push_back(std::move(column));
    }
    for (const Column& old : columns_) {
        bool kept = false;
        for (int32_t user : users) kept = kept || user == old.user;
        if (!kept) store_.Release(old.user);
    }
    columns_.swap(columns);
}

int ScheduleColumns::Load(int index, int32_t first, int32_t last)
{
    Column& column = columns_[static_cast<size_t>(index)];
    column.records.clear();
    int result = 1;
    if (!store_.QueryDay(column.user, 0)) result = 0;
    for (const AppointmentRecord& record : store_.Records()) Merge(column, record);
    std::tm day = {};
    if (!LocalTime::Split(LocalTime::Midnight(first), &day)) return 0;
    for (int32_t midnight = LocalTime::Join(day); midnight >= 0 && midnight <= last;
         ++day.tm_mday, midnight = LocalTime::Join(day)) {
        if (!store_.QueryDay(column.user, midnight)) result = 0;
        for (const AppointmentRecord& record : store_.Records()) Merge(column, record);
    }
    return result;
}

int ScheduleColumns::LoadAll(int32_t first, int32_t last)
{
    int result = 1;
    for (int i = 0; i < GetCount(); ++i) result &= Load(i, first, last);
    return result;
}

int ScheduleColumns::Refresh()
{
    int changed = 0;
    for (Column& column : columns_) {
        store_.QueryChanges(column.user);
        for (const AppointmentRecord& record : store_.Records()) {
            Merge(column, record);
            changed = 1;
        }
    }
    return changed;
}

void ScheduleColumns::Apply(int index, const AppointmentRecord& record)
{
    Merge(columns_[static_cast<size_t>(index)], record);
}

void ScheduleColumns::Merge(Column& column, const AppointmentRecord& record)
{
    for (size_t i = 0; i < column.records.size(); ++i) {
        if (!SameKey(column.records[i], record.key1, record.key2, record.key3)) continue;
        if (record.op == kOpDelete) {
            column.records.erase(column.records.begin() + static_cast<long>(i));
        } else {
            column.records[i] = record;
        }
        return;
    }
    if (record.op != kOpDelete) column.records.push_back(record);
}

int ScheduleColumns::ItemAt(int index, int32_t time) const
{
    const Column& column = columns_[static_cast<size_t>(index)];
    for (size_t i = 0; i < column.records.size(); ++i) {
        if (column.records[i].start <= time && time < column.records[i].end)
            return static_cast<int>(i);
    }
    return -1;
}

int ScheduleColumns::FindKey(int index, int32_t key1, int32_t key2, int32_t key3) const
{
    const Column& column = columns_[static_cast<size_t>(index)];
    for (size_t i = 0; i < column.records.size(); ++i) {
        if (SameKey(column.records[i], key1, key2, key3)) return static_cast<int>(i);
    }
    return -1;
}
