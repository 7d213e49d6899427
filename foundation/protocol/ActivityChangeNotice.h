#pragma once
// lParam of UM_ACTIVITY_CHANGED (MainWindowMessages.h): an activity of the logged-on user that
// changed while due or running. The two texts are copies that the activity plug-in frees once
// the message returns; their pointers make the block's size differ between the 32-bit and the
// 64-bit build.

#include <cstddef>
#include <cstdint>

struct ActivityChangeNotice {
    int16_t state;    // 0 new, 1 changed, 2 deleted
    uint8_t key[12];  // the record key as stored
    int16_t zero;
    uint32_t background;  // 0x80FFFF important, else 0xFFFFFF
    uint32_t text;        // 0x0000FF due, 0x008000 running, else 0
    char* title;
    char* details;
};

static_assert(offsetof(ActivityChangeNotice, key) == 2, "ActivityChangeNotice layout");
static_assert(offsetof(ActivityChangeNotice, background) == 16, "ActivityChangeNotice layout");
static_assert(offsetof(ActivityChangeNotice, title) == 24, "ActivityChangeNotice layout");
static_assert(sizeof(ActivityChangeNotice) == 24 + 2 * sizeof(void*),
              "ActivityChangeNotice layout");
