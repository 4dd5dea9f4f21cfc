#pragma once
// Handling pending window events in the middle of a handler without letting
// the user start another action there.
namespace platform {

// Handles the pending events once (painting, timers, window changes) while
// user input (clicks, keys, the wheel) is blocked: input that arrived while
// the handler worked is dropped, not handled inside the handler, so a
// second click on the same button does not run the handler again within
// itself.
void handlePendingEventsWithoutInput();

} // namespace platform
