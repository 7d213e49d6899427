#pragma once

#include <string>

// What the activity list's data side asks of the window while it works: the hourglass, the
// texts of its message boxes (from the module's string table) and the window that owns them,
// and a progress dialog while users are loaded. The boxes themselves go through the message
// box seam (foundation/MessageBoxSeam.h).
class ActivityFeedback {
public:
    enum Text {
        kGone,  // the record was deleted or changed by someone else meanwhile
        kGoneCaption,
        kStoreCaption,  // of the Retry/Cancel boxes below
        kCreateFailed,
        kChangeFailed,
        kDeleteFailed,
        kCompleteFailed,
        kUncompleteFailed,
        kErased,  // a moved activity could be stored neither at its new place nor back
        kErasedCaption,
        kNotShown,  // stored, but neither party is selected
        kNotShownCaption,
        // The failures above when the shared data folder could not be written: no server
        // failed, and the text names none.
        kCreateRefused,
        kChangeRefused,
        kDeleteRefused,
        kCompleteRefused,
        kUncompleteRefused,
    };

    virtual ~ActivityFeedback() = default;
    virtual std::string TextOf(Text text) = 0;
    // The owner window of the boxes (an HWND), or null.
    virtual void* BoxOwner() = 0;
    // The hourglass on (1) or off (0).
    virtual void SetBusy(int busy) = 0;
    // A progress dialog counting total users; the count done so far; its end.
    virtual void BeginProgress(int total) = 0;
    virtual void StepProgress(int done) = 0;
    virtual void EndProgress() = 0;
};
