#pragma once

#include <windows.h>

// A service that answers some of the main window's private messages: the data service,
// the organisation database and the timer multiplexer. None stands here yet, and the main
// window answers their messages as it does without them.
class RequestSeam {
public:
    virtual ~RequestSeam() = default;

    // Returns 1 and sets answer when it served message, else 0.
    virtual int Serve(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* answer) = 0;
};
