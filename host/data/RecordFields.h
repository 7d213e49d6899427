#pragma once

// The fields the data layer reads of a record of any kind: its kind (RecordKind), its item's
// tag, its owner, the operation that stored it (RecordOperation), and the two owners that a
// record of a kind with owner fields is stored under (HasOwnerFields).
const int kFieldKind = 1;
const int kFieldTag = 2;
const int kFieldOwner = 5;
const int kFieldOperation = 9;
const int kFieldFirstOwner = 40;
const int kFieldSecondOwner = 42;
