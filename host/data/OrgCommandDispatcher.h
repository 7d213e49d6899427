#pragma once
// Answers UM_ORG_COMMAND: codes 1 to 81 with an OrgCommandBlock, from OrgData. The main
// window's handler calls DispatchOrgCommand after its logon-slot guard.

#include "host/data/OrgCommandBlock.h"

class OrgData;

// 1 or 0 as the command's handler answers; unknown codes and a null block answer 0.
int DispatchOrgCommand(OrgData& data, int code, OrgCommandBlock* block);
