#pragma once

#include "plugins/schedule/model/AppointmentRecord.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class AppointmentStore;

// The appointments of each shown user over the shown period, as the columns show them. This
// is the part of the column model that reads: each day of the period is one query, the items
// that span days one more; a timer tick asks each user's changes.
class ScheduleColumns {
public:
    struct Column {
        int32_t user;
        std::vector<AppointmentRecord> records;
    };

    explicit ScheduleColumns(AppointmentStore& store) : store_(store) {}

    // Columns for these users in this order: kept columns keep their records, the others are
    // empty until loaded.
    void SetUsers(const std::vector<int32_t>& users);
    // Reads the user's records for the period from first to last (local times).
    int Load(int index, int32_t first, int32_t last);
    // Loads every column.
    int LoadAll(int32_t first, int32_t last);
    // Applies each user's changes since the last tick; 1 when anything changed.
    int Refresh();
    // Puts a stored record into its column (after an add or change), or drops it (delete).
    void Apply(int index, const AppointmentRecord& record);

    int GetCount() const { return static_cast<int>(columns_.size()); }
    const Column& GetColumn(int index) const { return columns_[static_cast<size_t>(index)]; }
    // The item of column index whose appointment period holds time, or -1.
    int ItemAt(int index, int32_t time) const;
    // The index of the item with this key in the column, or -1.
    int FindKey(int index, int32_t key1, int32_t key2, int32_t key3) const;

private:
    void Merge(Column& column, const AppointmentRecord& record);

    AppointmentStore& store_;
    std::vector<Column> columns_;
};
